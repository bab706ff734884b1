#pragma once
// Cuts request frames out of a byte stream as a panel does: a frame starts at STX and is DATALENGTH
// + 7 bytes long. Bytes before an STX, an impossible DATALENGTH, or a partial frame followed by a
// pause longer than the gap are handed back as malformed so they can be logged and dropped.

#include <QByteArray>
#include <QVector>

namespace qor {

class SimFrameStream {
public:
    struct Piece {
        QByteArray bytes;
        bool complete = false; // a whole frame candidate (its checksum is not checked here)
        qint64 firstByteNs = 0;
    };

    explicit SimFrameStream(qint64 gapNs = 50'000'000) : gapNs_(gapNs) {}

    QVector<Piece> feed(const QByteArray& bytes, qint64 nowNs);
    bool pending() const { return !buffer_.isEmpty(); }

private:
    QByteArray buffer_;
    qint64 firstByteNs_ = 0;
    qint64 lastByteNs_ = 0;
    qint64 gapNs_;
};

} // namespace qor
