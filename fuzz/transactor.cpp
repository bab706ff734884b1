// The exchange layer with replies made of fuzzed bytes: serial replies arriving in pieces of any size
// (with surplus bytes carried to the next exchange) and relay envelopes of any content, a few
// exchanges per input, with the frame monitor dumping every frame.

#include "FuzzSupport.h"
#include "link/FrameMonitor.h"
#include "link/Transactor.h"

#include <QElapsedTimer>
#include <QEventLoop>

using namespace qor;

namespace {

class FuzzTransport : public PanelTransport {
public:
    explicit FuzzTransport(Kind kind) : kind_(kind) {}
    Kind kind() const override { return kind_; }
    bool isOpen() const override { return true; }
    bool open() override { return true; }
    void close() override {}
    void purgeInput() override {}
    qint64 send(const QByteArray& bytes) override { return bytes.size(); }
    QString errorText() const override { return {}; }

private:
    Kind kind_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    fuzz::Input in(data, size);
    const bool cloud = in.byte() & 1;
    FuzzTransport transport(cloud ? PanelTransport::Kind::Cloud : PanelTransport::Kind::Serial);
    FrameMonitor monitor;
    monitor.setVisible(true);
    Transactor tr;
    tr.setTransport(&transport);
    tr.setFrameMonitor(&monitor);
    tr.setSerialTimeoutMs(1);
    tr.setCloudTimeoutMs(1);

    for (int exchange = 0; exchange < 3 && !in.atEnd(); ++exchange) {
        const quint8 step = in.byte() % 63;
        const quint8 record = in.byte() & 0x7F;
        bool done = false;
        QObject::connect(&tr, &Transactor::transactDone, &monitor, [&done] { done = true; });
        tr.Transact(step, record, in.take(in.byte() % 65), quint8(record & 1));
        // Up to four pieces of reply, each of the length its first byte says.
        for (int piece = in.byte() % 5; piece > 0 && !in.atEnd(); --piece) {
            const QByteArray bytes = in.take(cloud ? in.byte() + 64 : in.byte() % 80);
            if (cloud)
                emit transport.envelopeArrived(bytes);
            else
                emit transport.bytesArrived(bytes);
        }
        QElapsedTimer bound;
        bound.start();
        while (!done && bound.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(&tr, &Transactor::transactDone, &monitor, nullptr);
        if (!done)
            __builtin_trap(); // every exchange must end by itself
        if (tr.ReplyData().size() != frame::ReplyDataSize)
            __builtin_trap();
        monitor.clear();
    }
    return 0;
}
