/*
 * Lists the names inside one root member by letting the parser push events into a handler that
 * builds no values. A matching key at the root raises a flag, names one level down are stored
 * while it is up, and the end of that member's value lowers it.
 */
#include "platform/util/json_member_order.h"

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

class OrderReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit OrderReader(std::string_view member) : member(member) {}
    std::vector<std::string> names;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // With member "a", the text {"a":{"x":{"y":1}},"b":2} stores only x, since y arrives at depth
    // 3 and b at depth 1.
    bool key(string_t& name) override {
        if (depth == 1) {
            inMember = name == member;
            if (inMember) names.clear();
        } else if (depth == 2 && inMember) {  // only the member's own object has names at depth 2
            names.push_back(name);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Open() {
        ++depth;
        return true;
    }
    bool Close() {
        --depth;
        if (depth == 1) inMember = false;
        return true;
    }
    // A scalar at depth 1 is a root member's whole value; deeper ones must leave the flag up.
    bool Value() {
        if (depth == 1) inMember = false;
        return true;
    }

    std::string_view member;
    std::size_t depth = 0;  // objects and arrays open around the next event
    bool inMember = false;  // inside the root's `member` value
};

}  // namespace

std::vector<std::string> MemberOrderOf(std::string_view text, std::string_view member) {
    OrderReader reader(member);
    nlohmann::json::sax_parse(text, &reader);
    // A member of a local is not moved implicitly, so a plain return would copy the list.
    return std::move(reader.names);
}

}  // namespace Platform
