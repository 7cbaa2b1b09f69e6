#pragma once
// Packing: JSON -> BSON -> AES-128-CBC (PKCS#7) with a fresh random IV written first.
//
// The key is PBKDF2-HMAC-SHA1 (1000 iterations, 16 bytes) of the key material and salt of the
// "Settings/SaveEncryption" asset, which the environment may override (SPLOTTER_SAVE_KEY_DATA, 64 hex
// digits; SPLOTTER_SAVE_SALT, 16 hex digits). The shipped asset is fixed so every build reads every
// save; this keeps casual edits out of the file, it is not a secret. The material is never logged.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/di.h"
#include "saves/records.h"

namespace Corvid::Saves {

using SaveBytes = std::vector<std::uint8_t>;

// Settings/SaveEncryption: the key material and the salt as hex texts.
struct SaveEncryption final : Platform::SettingsAsset {
    std::string keyData;  // 32 bytes
    std::string salt;     // 8 bytes
};
void from_json(const nlohmann::json& json, SaveEncryption& value);

struct SaveKeyMaterial {
    std::vector<std::uint8_t> keyData;  // 32 bytes
    std::vector<std::uint8_t> salt;     // 8 bytes

    // The asset's values with the environment's overrides; throws std::invalid_argument naming the
    // missing or malformed part (never its value).
    static SaveKeyMaterial Resolve(const SaveEncryption* asset);
};

// "Settings/SaveEncryption", or null when the resources have none; throws std::invalid_argument
// "SaveEncryption asset is malformed" (the parser's message may quote the key material).
std::shared_ptr<SaveEncryption> LoadSaveEncryption(const Platform::Resources& resources);

// Bytes that are neither a save under this build's key nor the text form: other key material, or damage.
class UndecryptableSave : public std::runtime_error {
public:
    UndecryptableSave() : std::runtime_error("cannot be decrypted (wrong key material or damaged)") {}
};

// This session's key material, or why there is none. Without it saving is switched off for the
// session: the save file is neither read nor written, and the game plays on from a first launch.
struct SaveKeys {
    SaveKeys() = default;
    // From "Settings/SaveEncryption" and the environment; a missing or malformed key (the module's
    // self-check names it) leaves Material absent with the Problem.
    explicit SaveKeys(const Platform::Resources& resources);

    std::optional<SaveKeyMaterial> Material;
    std::string Problem;  // why Material is absent

    bool Usable() const { return Material.has_value(); }
};

class ISavePacker {
public:
    virtual ~ISavePacker() = default;
    virtual std::optional<SaveJson> Unpack(const std::optional<SaveBytes>& raw) const = 0;
    virtual SaveBytes Pack(const SaveJson& json) const = 0;
};

class SavePacker final : public ISavePacker {
public:
    static constexpr int encKeySize = 128;

    explicit SavePacker(const SaveKeyMaterial& material);

    // Absent input gives absent output. Bytes that do not decrypt to a BSON document are read as
    // UTF-16 LE JSON text, after the warning "Can not decrypt save. May be, raw data is a text string";
    // bytes that are no such text either throw UndecryptableSave, and an error of the text propagates.
    std::optional<SaveJson> Unpack(const std::optional<SaveBytes>& raw) const override;
    SaveBytes Pack(const SaveJson& json) const override;

private:
    std::array<std::uint8_t, encKeySize / 8> key{};
};

// The packer of a session without usable key material: every use is an error naming the problem.
class UnkeyedSavePacker final : public ISavePacker {
public:
    explicit UnkeyedSavePacker(std::string problem) : problem(std::move(problem)) {}
    std::optional<SaveJson> Unpack(const std::optional<SaveBytes>&) const override { Refuse(); }
    SaveBytes Pack(const SaveJson&) const override { Refuse(); }

private:
    [[noreturn]] void Refuse() const { throw std::runtime_error("Saving is switched off: " + problem); }
    std::string problem;
};

// This session's packer: the keyed one, or without usable keys the one that refuses.
class SessionSavePacker final : public ISavePacker {
public:
    explicit SessionSavePacker(const SaveKeys& keys);
    std::optional<SaveJson> Unpack(const std::optional<SaveBytes>& raw) const override { return packer->Unpack(raw); }
    SaveBytes Pack(const SaveJson& json) const override { return packer->Pack(json); }

private:
    std::unique_ptr<ISavePacker> packer;
};

// Raw AES-128-CBC of `plain` under `key` and `iv` (the floor the save benchmark compares against).
SaveBytes EncryptAes128Cbc(const std::array<std::uint8_t, 16>& key, const std::array<std::uint8_t, 16>& iv,
                           const std::uint8_t* plain, size_t size);

}  // namespace Corvid::Saves
