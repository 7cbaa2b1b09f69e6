// Fuzz targets over save files from outside: Unpack -> ConvertToLatest -> FromJson, as the read path
// runs them.
//
//   fuzz_save_file: the input is a whole "save.dat" (decryption, the UTF-16 text fallback, BSON, records).
//   fuzz_save_bson: the input is the plain BSON document; it is encrypted with the shipped key first,
//                   so every run reaches the BSON reader and the record parser.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_save_file fuzz_save_bson
//   build/fuzz/fuzz/fuzz_save_bson -max_total_time=180 corpus tests/data/saves/bson

#include <openssl/evp.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "saves/saves.h"
#include "saves/test_records.h"  // the records the save tests round-trip

namespace FuzzSaves {

using namespace Corvid::Saves;
using SaveTests::ProgressSave;
using SaveTests::WalletSave;

struct Reader {
    SaveKeyMaterial material;
    SaveRecordRegistry records;
    Serialization serialization{8, 8};
    SavePacker packer;
    SaveParser parser{records, serialization};
    SaveConverter converter;
    std::array<std::uint8_t, 16> key{};

    Reader()
        : material(SaveKeyMaterial::Resolve(
              Platform::LoadSettingsAsset<SaveEncryption>(Platform::Resources(SPLOTTER_RESOURCES_DIR), "Settings/SaveEncryption")
                  .get())),
          packer(material) {
        records.Register<ProgressSave>();
        records.Register<WalletSave>();
        converter.AddConverter(std::make_unique<DropOlderSavesConverter>(8));
        PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(material.keyData.data()), 32, material.salt.data(), 8, 1000,
                               16, key.data());
        Platform::Log::SetEnabled(false);  // the warning of every text fallback would drown the output
    }

    void Read(const SaveBytes& raw) {
        try {
            auto json = packer.Unpack(raw);
            (void)converter.ConvertToLatest(json);
            auto model = parser.FromJson(json);
            // A model that was read must write again.
            if (model) parser.ToJson(*model).dump();
        } catch (const std::exception&) {
            // Errors are the read path's normal answer to a bad file.
        }
    }
};

Reader& Shared() {
    static Reader reader;
    return reader;
}

}  // namespace FuzzSaves

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    auto& reader = FuzzSaves::Shared();
#ifdef FUZZ_SAVE_BSON
    std::array<std::uint8_t, 16> iv{};
    auto cipher = Corvid::Saves::EncryptAes128Cbc(reader.key, iv, data, size);
    Corvid::Saves::SaveBytes raw(iv.begin(), iv.end());
    raw.insert(raw.end(), cipher.begin(), cipher.end());
    reader.Read(raw);
#else
    reader.Read(Corvid::Saves::SaveBytes(data, data + size));
#endif
    return 0;
}
