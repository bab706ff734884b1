/*
 * Splits incoming request bytes into frame candidates and malformed pieces, keeping an unfinished
 * frame in the buffer between calls and timing it with the caller's clock.
 */
#include "panel-sim/SimFrameStream.h"

#include "link/Frame.h"

namespace qor {

QVector<SimFrameStream::Piece> SimFrameStream::feed(const QByteArray& bytes, qint64 nowNs)
{
    QVector<Piece> pieces;
    // A partial frame that waited longer than the gap is given up as malformed before the new
    // bytes can join it.
    if (!buffer_.isEmpty() && nowNs - lastByteNs_ > gapNs_) {
        pieces.append({buffer_, false, firstByteNs_});
        buffer_.clear();
    }
    if (bytes.isEmpty())
        return pieces;
    if (buffer_.isEmpty())
        firstByteNs_ = nowNs;
    buffer_.append(bytes);
    lastByteNs_ = nowNs;

    while (!buffer_.isEmpty()) {
        if (quint8(buffer_[0]) != frame::Stx) {
            qsizetype next = buffer_.indexOf(char(frame::Stx));
            if (next < 0)
                next = buffer_.size();
            pieces.append({buffer_.left(next), false, firstByteNs_});
            buffer_.remove(0, next);
            continue;
        }
        if (buffer_.size() < 3)
            break;
        const int dataLength = quint8(buffer_[2]);
        // No request has this length, so nothing after it can be framed and the whole buffer goes
        // back.
        if (dataLength == 0 || dataLength > frame::MaxRequestData) {
            pieces.append({buffer_, false, firstByteNs_});
            buffer_.clear();
            break;
        }
        const int length = dataLength + frame::Overhead;
        if (buffer_.size() < length)
            break;
        pieces.append({buffer_.left(length), true, firstByteNs_});
        buffer_.remove(0, length);
        // Any following frame began within the bytes of this call.
        firstByteNs_ = nowNs;
    }
    return pieces;
}

} // namespace qor
