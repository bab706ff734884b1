// One exchange of a 64-byte read against the simulated panel over a pseudo-terminal, with the
// panel side held to the speed of a 19200-baud line. Prints the median time per exchange divided
// by the wire time of its 79 bytes (8 request + 71 reply bytes, 10 bits each). Goal: at most 1.2.

#include "link/SerialTransport.h"
#include "link/Transactor.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/SimPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int exchanges = argc > 1 ? std::max(5, atoi(argv[1])) : 60;

    qor::SimPanel panel;
    qor::PtySimServer server(&panel);
    server.setWireTimeEmulation(true);
    if (!server.start()) {
        std::fprintf(stderr, "bench_exchange: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    qor::SerialTransport serial;
    serial.setPortName(server.slavePath());
    if (!serial.open()) {
        std::fprintf(stderr, "bench_exchange: %s\n", qPrintable(serial.errorText()));
        return 1;
    }
    qor::Transactor tr;
    tr.setTransport(&serial);
    tr.setSerialTimeoutMs(qor::Transactor::DefaultSerialTimeoutMs);

    auto once = [&](quint8 record, qint64* ns) {
        QEventLoop loop;
        int result = -1;
        auto c = QObject::connect(&tr, &qor::Transactor::transactDone, &loop, [&](quint8 r) {
            result = r;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        tr.Transact(5, record, QByteArray(1, '\0'), 0);
        loop.exec();
        *ns = t.nsecsElapsed();
        QObject::disconnect(c);
        return result;
    };

    std::vector<double> ms;
    int failures = 0;
    for (int i = 0; i < exchanges + 5; ++i) {
        qint64 ns = 0;
        if (once(quint8(i % 2), &ns) != 4)
            ++failures;
        else if (i >= 5) // the first few warm up the port and the caches
            ms.push_back(double(ns) / 1e6);
    }
    if (ms.empty()) {
        std::fprintf(stderr, "bench_exchange: no good exchange\n");
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double wireMs = 79.0 * 10.0 * 1000.0 / 19200.0;
    std::printf("exchanges: %zu good, %d failed\n", ms.size(), failures);
    std::printf("median exchange: %.2f ms (min %.2f, max %.2f)\n", median, ms.front(), ms.back());
    std::printf("wire time of 79 bytes at 19200 baud: %.2f ms\n", wireMs);
    std::printf("ratio median/wire: %.3f (goal <= 1.2)\n", median / wireMs);
    return failures == 0 ? 0 : 1;
}
