// artgen: draws the program's pictures, cursor and icon from code and writes them into the folder
// named on the command line, where the resource compiler picks them up; with --desktop-icons it
// draws the desktop icons to install instead. The output depends on nothing but this code, so
// every build draws the same bytes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "ArtCatalogue.h"
#include "ByteWriter.h"
#include "DesktopIconCatalogue.h"

int main(int argc, char** argv) {
    const bool desktopIcons = argc == 3 && std::string(argv[1]) == "--desktop-icons";
    if (argc != 2 && !desktopIcons) {
        std::fprintf(stderr, "usage: artgen [--desktop-icons] OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    const std::vector<artgen::ArtFile> files =
        desktopIcons ? artgen::DesktopIconCatalogue() : artgen::ArtCatalogue();

    // Each file is drawn independently, so drawing them in parallel changes nothing but the time.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto worker = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                artgen::WriteFile(folder + "/" + files[i].name, files[i].draw());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "artgen: %s: %s\n", files[i].name.c_str(), e.what());
                failed = true;
            }
        }
    };
    const unsigned count =
        std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(files.size()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    return failed ? 1 : 0;
}
