/*
 * Converts a save's JSON tree to BSON bytes and back. Encoding walks the tree recursively and
 * appends to one growing buffer, filling in each document's length once its end is known. Decoding
 * walks the bytes by offset: the document reader takes a type byte and a name, hands the payload
 * to the value reader, which calls back for nested documents, and each returns the offset where
 * reading goes on. Values are checked against the limit of the document around them, and malformed
 * input ends in a BsonError.
 */
#include "saves/bson.h"

#include <fmt/format.h>

#include <utf8.h>

#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <memory>
#include <string>

#include "platform/util.h"
#include "saves/save_text.h"

namespace Corvid::Saves {
namespace {

static_assert(std::endian::native == std::endian::little, "BSON is little-endian; this build assumes the host is too");

constexpr std::size_t MaxDepth = Platform::MaxJsonDepth;  // the same bound as the text form
// Years 1 to 9999 in milliseconds since 1970.
constexpr std::int64_t MinDateMs = -62135596800000;
constexpr std::int64_t MaxDateMs = 253402300799999;

enum : std::uint8_t {
    Double = 0x01,
    String = 0x02,
    Document = 0x03,
    Array = 0x04,
    Binary = 0x05,
    Boolean = 0x08,
    DateTime = 0x09,
    Null = 0x0A,
    Int32 = 0x10,
    Int64 = 0x12,
};

class Writer {
public:
    std::vector<std::uint8_t> out;

    // An object and an array share this layout: four length bytes, the elements, a closing zero.
    // The length counts itself and the zero, so an empty object is five bytes, 05 00 00 00 00.
    void WriteDocument(const SaveJson& value) {
        size_t start = out.size();
        Put<std::int32_t>(0);
        if (value.is_object()) {
            for (auto& [key, item] : value.items()) WriteElement(key, item);
        } else {
            size_t index = 0;
            for (auto& item : value) WriteElement(std::to_string(index++), item);
        }
        out.push_back(0);
        auto size = static_cast<std::int32_t>(out.size() - start);
        // Patched through the offset, not a kept pointer, because appending elements may have
        // moved the buffer.
        std::memcpy(out.data() + start, &size, sizeof size);
    }

private:
    template <class T>
    void Put(T v) {
        auto at = out.size();
        out.resize(at + sizeof v);
        std::memcpy(out.data() + at, &v, sizeof v);
    }

    void Key(std::uint8_t type, const std::string& key) {
        // Names are stored zero-terminated without a length, so a NUL inside would cut the name
        // short and turn the rest into payload.
        if (key.find('\0') != std::string::npos) throw BsonError("A save member name holds a NUL character");
        out.push_back(type);
        out.insert(out.end(), key.begin(), key.end());
        out.push_back(0);
    }

    void WriteElement(const std::string& key, const SaveJson& v) {
        switch (v.type()) {
            case SaveJson::value_t::object: Key(Document, key); WriteDocument(v); break;
            case SaveJson::value_t::array: Key(Array, key); WriteDocument(v); break;
            case SaveJson::value_t::string: {
                auto& text = v.get_ref<const std::string&>();
                // A text becomes a date only when formatting the parsed time gives back the
                // identical text; any other spelling of a time stays a string, since decoding
                // would return the canonical form instead.
                if (auto time = ParseSaveTime(text); time && FormatSaveTime(*time) == text) {
                    Key(DateTime, key);
                    Put<std::int64_t>(time->time_since_epoch().count());
                } else {
                    Key(String, key);
                    Put<std::int32_t>(static_cast<std::int32_t>(text.size() + 1));
                    out.insert(out.end(), text.begin(), text.end());
                    out.push_back(0);
                }
                break;
            }
            case SaveJson::value_t::boolean: Key(Boolean, key); out.push_back(v.get<bool>() ? 1 : 0); break;
            case SaveJson::value_t::null: Key(Null, key); break;
            case SaveJson::value_t::number_integer: WriteInteger(key, v.get<std::int64_t>()); break;
            case SaveJson::value_t::number_unsigned: {
                auto u = v.get<std::uint64_t>();
                // The 64-bit integer written here is signed, so a larger value would come back
                // negative; it is refused instead.
                if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    throw BsonError("A save integer does not fit in 64 signed bits");
                WriteInteger(key, static_cast<std::int64_t>(u));
                break;
            }
            case SaveJson::value_t::number_float: Key(Double, key); Put<double>(v.get<double>()); break;
            case SaveJson::value_t::binary: {
                auto& bin = v.get_binary();
                Key(Binary, key);
                Put<std::int32_t>(static_cast<std::int32_t>(bin.size()));
                out.push_back(bin.has_subtype() ? static_cast<std::uint8_t>(bin.subtype()) : 0);
                out.insert(out.end(), bin.begin(), bin.end());
                break;
            }
            default: throw BsonError("A save value of this kind cannot be written");
        }
    }

    void WriteInteger(const std::string& key, std::int64_t value) {
        // The smaller form is used when it fits: 2147483647 takes four bytes, 2147483648 takes
        // eight.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            Key(Int32, key);
            Put<std::int32_t>(static_cast<std::int32_t>(value));
        } else {
            Key(Int64, key);
            Put<std::int64_t>(value);
        }
    }
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    SaveJson ReadRoot() {
        SaveJson root = SaveJson::object();
        size_t end = ReadDocument(0, root, false, 0);
        if (end != bytes.size()) throw BsonError("Bytes left after the save document");
        return root;
    }

private:
    template <class T>
    T Get(size_t at, size_t limit) const {
        // The first test keeps `limit - at` from wrapping around, as both are unsigned. memcpy is
        // used because the value may start at any address, aligned or not.
        if (at > limit || limit - at < sizeof(T)) throw BsonError("Save document ends inside a value");
        T v;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    }

    // Reads the document at `at` into `into`; returns the offset just after it.
    size_t ReadDocument(size_t at, SaveJson& into, bool isArray, std::size_t depth) {
        // The root is depth 0, so 256 nested levels pass and the 257th throws before recursion can
        // use up the stack.
        if (depth >= MaxDepth) throw BsonError(fmt::format("Save document nested deeper than {0} levels", MaxDepth));
        auto length = Get<std::int32_t>(at, bytes.size());
        // Five bytes is the smallest document, the length and the closing zero. Testing that first
        // also rejects negative lengths before the cast to an unsigned type.
        if (length < 5 || static_cast<size_t>(length) > bytes.size() - at) throw BsonError("Bad save document length");
        size_t end = at + static_cast<size_t>(length);  // one past the terminating zero
        if (bytes[end - 1] != 0) throw BsonError("Save document is not terminated");
        size_t pos = at + 4;
        // The closing zero lies outside the limit, so no name or value can run into it.
        size_t limit = end - 1;
        std::optional<MemberAppender> members;
        if (!isArray) members.emplace(into, depth == 0);
        while (pos < limit) {
            std::uint8_t type = bytes[pos++];
            auto nul = std::memchr(bytes.data() + pos, 0, limit - pos);
            if (!nul) throw BsonError("Save member name is not terminated");
            size_t keyEnd = static_cast<const std::uint8_t*>(nul) - bytes.data();
            std::string key(reinterpret_cast<const char*>(bytes.data() + pos), keyEnd - pos);
            pos = keyEnd + 1;
            SaveJson value;
            pos = ReadValue(type, pos, limit, value, depth);
            // Array names are read past but not compared with the position; elements keep their
            // order in the file.
            if (isArray) {
                into.push_back(std::move(value));
            } else {
                if (!utf8::is_valid(key.begin(), key.end())) throw BsonError("Save member name is not UTF-8");
                try {
                    members->Add(std::move(key), std::move(value));
                } catch (const SaveTextError& e) {
                    throw BsonError(e.what());
                }
            }
        }
        if (pos != limit) throw BsonError("Save document overruns its length");
        return end;
    }

    size_t ReadValue(std::uint8_t type, size_t pos, size_t limit, SaveJson& value, std::size_t depth) {
        switch (type) {
            case Double: value = Get<double>(pos, limit); return pos + 8;
            case String: {
                auto size = Get<std::int32_t>(pos, limit);
                pos += 4;
                // Get has proved that four bytes were there, so `limit - pos` cannot wrap. The
                // size counts the closing zero, hence at least 1, and the text is one byte
                // shorter: size 3 yields two bytes.
                if (size < 1 || static_cast<size_t>(size) > limit - pos) throw BsonError("Bad save text length");
                if (bytes[pos + size - 1] != 0) throw BsonError("Save text is not terminated");
                std::string text(reinterpret_cast<const char*>(bytes.data() + pos), static_cast<size_t>(size - 1));
                if (!utf8::is_valid(text.begin(), text.end())) throw BsonError("Save text is not UTF-8");
                value = std::move(text);
                return pos + static_cast<size_t>(size);
            }
            case Document:
            case Array: {
                value = type == Array ? SaveJson::array() : SaveJson::object();
                size_t end = ReadDocument(pos, value, type == Array, depth + 1);
                // The nested reader checks its length against the whole input only, so the
                // parent's limit is enforced here.
                if (end > limit) throw BsonError("Nested save document overruns its parent");
                return end;
            }
            case Binary: {
                auto size = Get<std::int32_t>(pos, limit);
                pos += 4;
                // The subtype byte is not part of the size. Its presence is tested first, because
                // `limit - pos - 1` would wrap to a huge number when nothing is left.
                if (size < 0 || limit - pos < 1 || static_cast<size_t>(size) > limit - pos - 1)
                    throw BsonError("Bad save binary length");
                std::uint8_t subtype = bytes[pos++];
                value = SaveJson::binary(std::vector<std::uint8_t>(bytes.begin() + pos, bytes.begin() + pos + size), subtype);
                return pos + static_cast<size_t>(size);
            }
            case Boolean: {
                auto b = Get<std::uint8_t>(pos, limit);
                if (b > 1) throw BsonError("Bad save boolean");
                value = b == 1;
                return pos + 1;
            }
            case DateTime: {
                auto ms = Get<std::int64_t>(pos, limit);
                if (ms < MinDateMs || ms > MaxDateMs) throw BsonError("Save date-time out of range");
                value = FormatSaveTime(SaveTime{std::chrono::milliseconds{ms}});
                return pos + 8;
            }
            case Null: value = nullptr; return pos;
            case Int32: value = Get<std::int32_t>(pos, limit); return pos + 4;
            case Int64: value = Get<std::int64_t>(pos, limit); return pos + 8;
            // An unknown element cannot be skipped, because its type is what tells how long its
            // payload is.
            default: throw BsonError("Unsupported save element type " + std::to_string(type));
        }
    }

    std::span<const std::uint8_t> bytes;
};

}  // namespace

std::vector<std::uint8_t> EncodeBson(const SaveJson& document) {
    // The root has no type byte and is decoded as an object, so an array written here would come
    // back as one.
    if (!document.is_object()) throw BsonError("A save document must be an object");
    Writer writer;
    writer.WriteDocument(document);
    return std::move(writer.out);
}

SaveJson DecodeBson(std::span<const std::uint8_t> bytes) { return Reader(bytes).ReadRoot(); }

}  // namespace Corvid::Saves
