#pragma once
// Authored data loaded by path from the resources folder: "Settings/PaletteSettings" finds
// Settings/PaletteSettings.json (or .txt, .csv, or the exact name).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }
    std::optional<std::filesystem::path> Find(std::string_view path) const;
    std::optional<std::string> LoadText(std::string_view path) const;
    std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path) const;
    std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json") const;

    // The folder next to the binary when installed, else the source tree's.
    static std::filesystem::path DefaultRoot();

private:
    std::filesystem::path root;
};

}  // namespace Platform
