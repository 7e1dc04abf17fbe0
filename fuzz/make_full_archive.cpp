// Writes the largest archive one whole-device read gives (2048 records in each event list, 30
// days in each daily list: 398 082 bytes) to every path named, as a seed that reaches the far
// ends of large sections. Made at build time, so the tree holds no large binary.
#include "data/ArchiveFile.h"

#include <cstdio>

int main(int argc, char** argv) {
    TArchive archive;
    for (int list = 0; list < EventListCount; ++list)
        for (int slot = 0; slot < 2048; ++slot)
            archive.Events[list].push_back(
                {36526.0 + slot / 8.0, uint8_t(slot % 13), uint16_t(list * 1000 + slot)});
    for (int list = 0; list < DailyListCount; ++list)
        for (int day = 0; day < 30; ++day)
            archive.Daily[list].push_back({36526.0 + day, day / 30.0, uint16_t(180 + day),
                                           0.5 + day / 60.0, uint16_t(230 + day)});
    const auto image = archivefile::image(archive, TSettingsBlock{});
    if (!image)
        return 1;
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "wb");
        if (file == nullptr ||
            std::fwrite(image->data(), 1, image->size(), file) != image->size() ||
            std::fclose(file) != 0) {
            std::perror(argv[i]);
            return 1;
        }
    }
    return 0;
}
