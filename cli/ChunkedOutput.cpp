#include "ChunkedOutput.h"

namespace cli {

ChunkedOutput::ChunkedOutput(Sink sink) : TakeChunk(std::move(sink)) {
    Chunk.reserve(ChunkBytes + ChunkBytes / 4);
}

void ChunkedOutput::appendUtf8(QStringView text) {
    const qsizetype start = Chunk.size();
    Chunk.resize(start + Utf8.requiredSpace(text.size()));
    char* end = Utf8.appendToBuffer(Chunk.data() + start, text);
    Chunk.resize(end - Chunk.constData());
}

bool ChunkedOutput::flushIfFull() {
    if (Chunk.size() >= ChunkBytes)
        return flush();
    return !Failed;
}

bool ChunkedOutput::flush() {
    if (!Failed && !Chunk.isEmpty())
        Failed = !TakeChunk(Chunk);
    Chunk.clear();
    return !Failed;
}

} // namespace cli
