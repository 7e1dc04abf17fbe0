/*
 * Gathers bytes in one string and passes them to the sink in chunks; the first failure is
 * remembered and stops all later writing.
 */
#include "ChunkedOutput.h"

namespace cli {

ChunkedOutput::ChunkedOutput(Sink sink) : TakeChunk(std::move(sink)) {
    Chunk.reserve(ChunkBytes + ChunkBytes / 4);
}

void ChunkedOutput::appendUtf8(QStringView text) {
    const std::size_t start = Chunk.size();
    // requiredSpace is an upper bound, so the string is grown first and then cut to the bytes
    // really written.
    Chunk.resize(start + static_cast<std::size_t>(Utf8.requiredSpace(text.size())));
    char* end = Utf8.appendToBuffer(Chunk.data() + start, text);
    Chunk.resize(static_cast<std::size_t>(end - Chunk.data()));
}

bool ChunkedOutput::flushIfFull() {
    if (Chunk.size() >= ChunkBytes)
        return flush();
    return !Failed;
}

bool ChunkedOutput::flush() {
    if (!Failed && !Chunk.empty())
        Failed = !TakeChunk(QByteArrayView(Chunk.data(), qsizetype(Chunk.size())));
    // Emptied after a failure too, so the string cannot keep growing.
    Chunk.clear();
    return !Failed;
}

} // namespace cli
