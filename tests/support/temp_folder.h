// A folder of its own for one test under the system's temporary folder
// ($TMPDIR, else /tmp): a unique name, so that test runs side by side never
// share a file, and removed with everything in it when the object goes.
#pragma once

#include <string>

class TempFolder {
public:
    // "<prefix>-XXXXXX" with the Xs made unique. path() is empty when the
    // folder could not be made.
    explicit TempFolder(const std::string& prefix = "orlaq-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // A path in the folder (rel may name sub-folders).
    std::string file(const std::string& rel) const { return path_ + "/" + rel; }
    // Writes a file in the folder, making its sub-folders; gives its path.
    std::string write(const std::string& rel, const std::string& text) const;

private:
    std::string path_;
};
