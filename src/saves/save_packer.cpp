/*
 * Turns save JSON into encrypted bytes and back, and settles which key material the session uses.
 * SaveKeys resolves the material once from the environment or the asset, or records the problem;
 * SessionSavePacker then picks the working packer or the refusing one. SavePacker derives its AES
 * key on construction and uses it for both directions. Unpack tries decryption first and falls
 * back to reading the bytes as UTF-16 text.
 */
#include "saves/save_packer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <utf8.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/log.h"
#include "saves/bson.h"
#include "saves/save_text.h"

namespace Corvid::Saves {
namespace {

// Gives no value for a wrong length or a non-hex character; either letter case is accepted. The
// length check comes first because it keeps i / 2 inside the output.
std::optional<std::vector<std::uint8_t>> FromHex(const std::string& text, size_t bytes) {
    if (text.size() != bytes * 2) return std::nullopt;
    std::vector<std::uint8_t> out(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) return std::nullopt;
        // The first digit of a pair moves to the high half when the second arrives: "a7" gives
        // 0x0a, then 0xa7.
        out[i / 2] = static_cast<std::uint8_t>(out[i / 2] << 4 | v);
    }
    return out;
}

// A non-empty environment variable wins over the asset, and an empty one counts as unset. A
// malformed variable throws instead of falling back to the asset. The messages name the part and
// never quote its text.
std::vector<std::uint8_t> Part(const char* envName, const std::string* fromAsset, size_t bytes, const char* what) {
    std::string text;
    if (const char* env = std::getenv(envName); env && *env) text = env;
    else if (fromAsset) text = *fromAsset;
    else throw std::invalid_argument(std::string("Save encryption ") + what + " is missing");
    auto parsed = FromHex(text, bytes);
    if (!parsed)
        throw std::invalid_argument(std::string("Save encryption ") + what + " must be " + std::to_string(bytes * 2) +
                                    " hex digits");
    return *parsed;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("Cannot create a cipher context");
    return ctx;
}

// Appends the ciphertext after whatever `out` already holds, which lets Pack put the IV in front.
// `plain` must not point into `out`, since the resize may move its storage, and `size` must fit an
// int.
void EncryptInto(SaveBytes& out, const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* plain, size_t size) {
    auto ctx = NewContext();
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv) != 1) throw std::runtime_error("Cannot start AES");
    size_t at = out.size();
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 20 bytes become 32, and 32 become
    // 48. The last resize trims the rest.
    out.resize(at + size + 16);
    int written = 0, last = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data() + at, &written, plain, static_cast<int>(size)) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + at + written, &last) != 1)
        throw std::runtime_error("AES encryption failed");
    out.resize(at + static_cast<size_t>(written + last));
}

}  // namespace

// Both members are required: at() throws when one is missing, and get() when it is not a string.
void from_json(const nlohmann::json& json, SaveEncryption& value) {
    value.keyData = json.at("keyData").get<std::string>();
    value.salt = json.at("salt").get<std::string>();
}

std::shared_ptr<SaveEncryption> LoadSaveEncryption(const Platform::Resources& resources) {
    if (!resources.Find("Settings/SaveEncryption")) return nullptr;
    try {
        return Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption");
    } catch (const std::exception&) {
        // The parser's message may quote the asset's text, which holds the key material.
        throw std::invalid_argument("SaveEncryption asset is malformed");
    }
}

SaveKeys::SaveKeys(const Platform::Resources& resources) {
    try {
        Material = SaveKeyMaterial::Resolve(LoadSaveEncryption(resources).get());
    } catch (const std::exception& e) {
        Problem = e.what();
    }
}

// Neither packer refers to `keys` afterwards: one keeps only the derived key, the other its own
// copy of the problem text.
SessionSavePacker::SessionSavePacker(const SaveKeys& keys) {
    if (keys.Usable()) packer = std::make_unique<SavePacker>(*keys.Material);
    else packer = std::make_unique<UnkeyedSavePacker>(keys.Problem);
}

// The braces evaluate left to right, so when both parts are bad the key data is the one reported.
SaveKeyMaterial SaveKeyMaterial::Resolve(const SaveEncryption* asset) {
    return {Part("SPLOTTER_SAVE_KEY_DATA", asset ? &asset->keyData : nullptr, 32, "key data"),
            Part("SPLOTTER_SAVE_SALT", asset ? &asset->salt : nullptr, 8, "salt")};
}

// The 1000 iterations are paid once here, not on every Pack or Unpack.
SavePacker::SavePacker(const SaveKeyMaterial& material) {
    if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(material.keyData.data()),
                               static_cast<int>(material.keyData.size()), material.salt.data(),
                               static_cast<int>(material.salt.size()), 1000, static_cast<int>(key.size()), key.data()) != 1)
        throw std::runtime_error("Cannot derive the save key");
}

SaveBytes SavePacker::Pack(const SaveJson& json) const {
    auto bson = EncodeBson(json);
    // A new IV for each save makes equal JSON pack to different bytes. It is stored in clear
    // because Unpack needs it to start decryption.
    std::array<std::uint8_t, 16> iv{};
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) throw std::runtime_error("No random bytes for the IV");
    SaveBytes out(iv.begin(), iv.end());
    // IV, data and the most padding possible, so the resize in EncryptInto does not reallocate. A
    // BSON of 100 bytes ends up as 16 + 112 = 128.
    out.reserve(16 + bson.size() + 16);
    EncryptInto(out, key.data(), iv.data(), bson.data(), bson.size());
    return out;
}

std::optional<SaveJson> SavePacker::Unpack(const std::optional<SaveBytes>& raw) const {
    if (!raw) return std::nullopt;
    try {
        const auto& bytes = *raw;
        // The IV plus one cipher block is the least a packed save can be, and the rest must be
        // whole blocks: 40 bytes fail because 24 is not a multiple of 16. This must precede the
        // init call, which reads 16 bytes as the IV.
        if (bytes.size() < 32 || (bytes.size() - 16) % 16 != 0) throw std::runtime_error("Not an encrypted save");
        auto ctx = NewContext();
        if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), bytes.data()) != 1)
            throw std::runtime_error("Cannot start AES");
        // OpenSSL asks for room for the input plus one block, which is exactly the ciphertext
        // length plus the 16 bytes of the IV.
        SaveBytes plain(bytes.size());
        int written = 0, last = 0;
        if (EVP_DecryptUpdate(ctx.get(), plain.data(), &written, bytes.data() + 16, static_cast<int>(bytes.size() - 16)) != 1 ||
            EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &last) != 1)
            throw std::runtime_error("Bad padding");
        plain.resize(static_cast<size_t>(written + last));
        // Stays inside the try because a wrong key can pass the padding check by chance; an
        // exception from decoding then leads to the text path too.
        return DecodeBson(plain);
    } catch (const std::exception&) {
        Platform::Log::Warning("Can not decrypt save. May be, raw data is a text string");
    }
    // Not ours under this key: either the UTF-16 text form, or bytes we cannot read at all. Ciphertext
    // under other key material decodes to text that does not start like a JSON object.
    const auto& bytes = *raw;
    if (bytes.size() % 2 != 0) throw UndecryptableSave();
    std::u16string wide(bytes.size() / 2, u'\0');
    // Low byte first: the bytes 7B 00 give 0x007B, which is '{'.
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    // A byte order mark left in place would be the first character and fail the '{' test below.
    if (!wide.empty() && wide.front() == u'\xFEFF') wide.erase(0, 1);
    std::string text;
    try {
        utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(text));
    } catch (const utf8::exception&) {
        throw UndecryptableSave();
    }
    // Empty input passes the even-length test and is turned away here, as is text of whitespace
    // alone.
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] != '{') throw UndecryptableSave();
    return ParseSaveText(text);
}

// Unlike Pack, returns the ciphertext alone, without the IV in front, and does no BSON encoding.
SaveBytes EncryptAes128Cbc(const std::array<std::uint8_t, 16>& key, const std::array<std::uint8_t, 16>& iv,
                           const std::uint8_t* plain, size_t size) {
    SaveBytes out;
    out.reserve(size + 16);
    EncryptInto(out, key.data(), iv.data(), plain, size);
    return out;
}

}  // namespace Corvid::Saves
