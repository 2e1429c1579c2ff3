// orlaq-check-textures TREE: every texture a mesh under TREE/Meshes names
// must be a DDS file under TREE/Textures that the host reads (names matched
// ignoring case, as the simulator's file system does). Prints each problem
// with the mesh and texture it concerns and exits 1 when there is one; 2 for
// a bad command line or a tree without meshes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/host.h"

namespace {

namespace fs = std::filesystem;

bool endsWithDds(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    return ext == ".dds";
}

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::vector<unsigned char> b;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return b;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
    std::fclose(f);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: orlaq-check-textures TREE\n");
        return 2;
    }
    const std::string tree = argv[1];
    std::error_code ec;
    std::vector<fs::path> meshes;
    for (auto it = fs::recursive_directory_iterator(fs::path(tree) / "Meshes", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        for (char& c : ext) c = (char)std::tolower((unsigned char)c);
        if (it->is_regular_file() && ext == ".msh") meshes.push_back(it->path());
    }
    if (meshes.empty()) {
        std::fprintf(stderr, "orlaq-check-textures: no meshes under %s/Meshes\n", tree.c_str());
        return 2;
    }
    std::sort(meshes.begin(), meshes.end());
    // Texture names resolve as the host resolves them, under the tree.
    sim::resetWorld(tree);
    int problems = 0, checked = 0;
    auto problem = [&](const std::string& mesh, const std::string& tex, const std::string& what) {
        std::fprintf(stderr, "%s: texture %s: %s\n", mesh.c_str(), tex.c_str(), what.c_str());
        problems++;
    };
    for (const fs::path& file : meshes) {
        const std::string rel = fs::relative(file, tree).generic_string();
        std::vector<std::string> lines;
        sim::Mesh mesh;
        std::string error;
        if (!sim::readFileLines(file.string(), lines) || !sim::parseMesh(lines, mesh, error)) {
            std::fprintf(stderr, "%s: not a mesh the host reads: %s\n", rel.c_str(), error.c_str());
            problems++;
            continue;
        }
        for (const std::string& tex : mesh.textures) {
            checked++;
            if (!endsWithDds(tex)) {
                problem(rel, tex, "not named as a DDS file");
                continue;
            }
            const std::string path = sim::resolvePath("Textures\\" + tex);
            if (path.empty() || !fs::is_regular_file(path, ec)) {
                problem(rel, tex, "no such file under Textures/");
                continue;
            }
            std::vector<unsigned char> bytes = bytesOf(path);
            sim::DdsImage img;
            if (!sim::decodeDDS(bytes.data(), bytes.size(), img, error)) problem(rel, tex, error);
        }
    }
    if (problems) {
        std::fprintf(stderr, "orlaq-check-textures: %d problem%s in %s\n", problems, problems == 1 ? "" : "s",
                     tree.c_str());
        return 1;
    }
    std::printf("orlaq-check-textures: %d textures of %zu meshes under %s are DDS files the host reads\n", checked,
                meshes.size(), tree.c_str());
    return 0;
}
