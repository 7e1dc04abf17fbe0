// Archive file parser on any bytes: no crash, no allocation the bytes do not back, and a
// parsed file is exactly as long as its sections say: its image reads back to itself, and one
// byte less does not parse.
#include "data/ArchiveFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto content = archivefile::parse(bytes);
    if (!content)
        return 0;
    const auto image = archivefile::image(content->archive, content->settings);
    if (!image || image->size() > size)
        std::abort();
    if (archivefile::parse(bytes.first(image->size() - 1)))
        std::abort();
    const auto again = archivefile::parse(*image);
    if (!again || archivefile::image(again->archive, again->settings) != *image)
        std::abort();
    return 0;
}
