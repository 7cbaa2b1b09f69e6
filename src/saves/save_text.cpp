/*
 * Parses the text of a save into a JSON tree from parser events, without a lookup per member.
 * Nesting is checked first, then the builder places values into the innermost open container, and
 * objects go through an appender that remembers the names already used. Failures leave as
 * SaveTextError, raised by exception from inside the event handlers.
 */
#include "saves/save_text.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "platform/util.h"

namespace Corvid::Saves {

SaveJson& MemberAppender::Add(std::string key, SaveJson value) {
    // The set takes a copy of the key, which is still needed for the message and the move below.
    if (!names.insert(key).second)
        throw SaveTextError(isRoot && key == "header" ? std::string("Duplicate header in save file")
                                                      : "Duplicate member " + Platform::Excerpt(key) + " in save document");
    // Seen as its underlying vector, the object can be appended to without the linear search of
    // its own insert. The set above is therefore the only guard against repeated names.
    auto& members = static_cast<SaveJson::object_t::Container&>(object.get_ref<SaveJson::object_t&>());
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

namespace {

// Builds the tree from the parser's events; containers are open on a stack, each the last value of
// its parent, so the pointers stay valid while it is open.
class Builder final : public nlohmann::json_sax<SaveJson> {
public:
    SaveJson root;

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(SaveJson::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(SaveJson::object()); }
    bool start_array(std::size_t) override { return Open(SaveJson::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& value) override {
        // Held until the value arrives. In {"a":{"b":1}} the key "a" is used up when the inner
        // object opens, before "b" overwrites it.
        pendingKey = std::move(value);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // The parser's own message quotes the text around the fault; the position is enough.
        throw SaveTextError(fmt::format("Save text is not valid JSON (at byte {0})", position));
    }

private:
    struct OpenContainer {
        SaveJson* value;
        std::unique_ptr<MemberAppender> members;  // objects only
    };

    SaveJson& Place(SaveJson value) {
        if (open.empty()) {
            root = std::move(value);
            return root;
        }
        auto& top = open.back();
        if (top.members) return top.members->Add(std::move(pendingKey), std::move(value));
        auto& items = top.value->get_ref<SaveJson::array_t&>();
        items.push_back(std::move(value));
        return items.back();
    }
    bool Put(SaveJson value) {
        Place(std::move(value));
        return true;
    }
    bool Open(SaveJson container) {
        // Counts the containers already open, so exactly MaxJsonDepth levels are accepted and the
        // next one is refused.
        if (open.size() >= Platform::MaxJsonDepth)
            throw SaveTextError(fmt::format("JSON nested deeper than {0} levels", Platform::MaxJsonDepth));
        bool isObject = container.is_object();
        bool isRoot = open.empty();
        auto& placed = Place(std::move(container));
        // An array gets no appender, and Place takes that null as the sign to push the value
        // without a key.
        open.push_back({&placed, isObject ? std::make_unique<MemberAppender>(placed, isRoot) : nullptr});
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    std::vector<OpenContainer> open;
    std::string pendingKey;
};

}  // namespace

SaveJson ParseSaveText(std::string_view text) {
    try {
        Platform::CheckJsonDepth(text);
    } catch (const std::runtime_error& e) {
        throw SaveTextError(e.what());
    }
    Builder builder;
    // The result can be ignored: the handlers return true, and parse_error throws instead of
    // returning.
    SaveJson::sax_parse(text, &builder);
    // A lone number or an array is valid JSON and gets this far.
    if (!builder.root.is_object()) throw SaveTextError("Save text is not a JSON object");
    return std::move(builder.root);
}

}  // namespace Corvid::Saves
