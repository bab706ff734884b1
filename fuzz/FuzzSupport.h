#pragma once
// Shared by the fuzz targets: the Qt application object they run in, a quiet message handler and a
// reader that takes the fuzzer's bytes piece by piece (zeros once they run out).

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace qor::fuzz {

// Created once per process: timers, queued signals and sockets need it.
inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "qor-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        // The code under test warns about every malformed input; printing them slows the fuzzer.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtFatalMsg)
                qt_message_output(type, QMessageLogContext(), msg);
        });
        return new QCoreApplication(argc, argv);
    }();
    return *app;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ >= size_; }
    size_t remaining() const { return size_ - pos_; }

    quint8 byte() { return atEnd() ? 0 : data_[pos_++]; }

    // The next n bytes, fewer when the input ends first.
    QByteArray take(size_t n)
    {
        n = qMin(n, remaining());
        QByteArray b(reinterpret_cast<const char*>(data_ + pos_), qsizetype(n));
        pos_ += n;
        return b;
    }

    QByteArray rest() { return take(remaining()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace qor::fuzz
