#pragma once
// Shared by the benchmarks that run transfers over a timed line: the factory panel of a model on a
// pseudo-terminal held to the speed of a 19200-baud line (in this process, or the simulator as a program
// of its own), an installation of the same model with its defaults and field rules, a link opened on the
// terminal, and a count of the bytes on the wire.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "link/SerialTransport.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/SimPanel.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace qor::bench {

// One byte on a 19200-baud line: 10 bits.
constexpr double kByteMs = 10.0 * 1000.0 / 19200.0;

// The simulated panel as a program of its own, as a real panel is a device of its own: the work of the
// program under measure never holds up its replies. Started with the factory programming of the model.
class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess()
    {
        if (proc_.state() == QProcess::NotRunning)
            return;
        proc_.terminate();
        if (!proc_.waitForFinished(5000))
            proc_.kill();
        proc_.waitForFinished(5000);
    }

    // program: the simulator's executable. False with *why set when it did not come up.
    bool start(const QString& program, int model, bool wireTime, QString* why)
    {
        QStringList args{QStringLiteral("--model"), QString::number(model)};
        if (wireTime)
            args << QStringLiteral("--wire-time");
        proc_.start(program, args);
        if (!proc_.waitForStarted(10000)) {
            *why = QStringLiteral("%1 did not start: %2").arg(program, proc_.errorString());
            return false;
        }
        for (int i = 0; i < 100 && !proc_.canReadLine(); ++i)
            proc_.waitForReadyRead(100);
        const QByteArray line = proc_.readLine().trimmed();
        if (!line.startsWith("PTY ")) {
            *why = QStringLiteral("the simulator named no terminal: %1").arg(QString::fromLocal8Bit(line));
            return false;
        }
        path_ = QString::fromLocal8Bit(line.mid(4));
        return true;
    }
    QString path() const { return path_; }

private:
    QProcess proc_;
    QString path_;
};

// The program's real serial transport on a port, telling listeners of every request it sends and every
// piece of a reply it receives.
class TappedSerial : public PanelTransport {
public:
    using Listener = std::function<void(const QByteArray& bytes, bool request)>;

    explicit TappedSerial(const QString& port)
    {
        serial_.setPortName(port);
        connect(&serial_, &PanelTransport::bytesArrived, this, [this](const QByteArray& bytes) {
            tell(bytes, false);
            emit bytesArrived(bytes);
        });
        connect(&serial_, &PanelTransport::connectionLost, this, &PanelTransport::connectionLost);
    }

    int listen(Listener l)
    {
        listeners_.emplace(++lastId_, std::move(l));
        return lastId_;
    }
    void unlisten(int id) { listeners_.erase(id); }

    Kind kind() const override { return Kind::Serial; }
    bool isOpen() const override { return serial_.isOpen(); }
    bool open() override { return serial_.open(); }
    void close() override { serial_.close(); }
    void purgeInput() override { serial_.purgeInput(); }
    bool readPending() override { return serial_.readPending(); }
    qint64 send(const QByteArray& bytes) override
    {
        tell(bytes, true);
        return serial_.send(bytes);
    }
    QString errorText() const override { return serial_.errorText(); }

private:
    void tell(const QByteArray& bytes, bool request)
    {
        for (const auto& [id, l] : listeners_)
            l(bytes, request);
    }

    SerialTransport serial_;
    std::map<int, Listener> listeners_;
    int lastId_ = 0;
};

class WireBench {
public:
    // What the installation's own row says besides its _ID.
    enum class MasterRow { IdOnly, ModelAndCustomer };

    explicit WireBench(int model) : model_(model) {}
    ~WireBench() { db.setRules(nullptr); }
    WireBench(const WireBench&) = delete;
    WireBench& operator=(const WireBench&) = delete;

    // Seeds and starts the panel, builds the installation and opens the link; on failure prints why,
    // after the program's name, and returns false. With simProgram, the panel is that program, on a
    // terminal of its own, reached through `tap`; `panel` and `server` stay idle.
    bool setUp(const char* program, MasterRow row = MasterRow::IdOnly, const QString& simProgram = {})
    {
        QString error;
        QString port;
        if (simProgram.isEmpty()) {
            if (!seedFactoryPanel(panel, model_, 0, &error))
                return fail(program, error);
            server.setWireTimeEmulation(true);
            if (!server.start())
                return fail(program, server.errorText());
            port = server.slavePath();
        } else {
            sim = std::make_unique<SimProcess>();
            if (!sim->start(simProgram, model_, true, &error))
                return fail(program, error);
            port = sim->path();
            auto serial = std::make_unique<TappedSerial>(port);
            tap = serial.get();
            link.setDirectSerial(std::move(serial));
        }

        db.setRules(&rules);
        Table& master = db.master();
        const int pos = master.append();
        master.setValue(pos, u"_ID", 1);
        if (row == MasterRow::ModelAndCustomer) {
            master.setValue(pos, u"_TipoCentrale", modelText(model_));
            master.setValue(pos, u"_NomeCliente", QStringLiteral("Bandymas"));
        }
        if (!AddDataSet(db, model_))
            return fail(program, QStringLiteral("no defaults for model %1").arg(model_));

        link.setChoice(port);
        if (!link.openSerialChoice(&error))
            return fail(program, error);
        return true;
    }
    QString port() const { return tap ? sim->path() : server.slavePath(); }

    SimPanel panel;
    PtySimServer server{&panel};
    std::unique_ptr<SimProcess> sim;
    TappedSerial* tap = nullptr; // the link's transport when the panel is a program of its own
    Database db;
    TransferFlags flags;
    FieldRules rules{db, flags};
    LinkController link;

private:
    static bool fail(const char* program, const QString& why)
    {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(why));
        return false;
    }

    int model_;
};

// The bytes both ways and the requests the panel receives, while it lives.
class WireCount {
public:
    explicit WireCount(SimPanel& panel)
    {
        rx_ = QObject::connect(&panel, &SimPanel::frameReceived, [this](const QByteArray& f) { note(f, true); });
        tx_ = QObject::connect(&panel, &SimPanel::replied, [this](const QByteArray& f) { note(f, false); });
    }
    // The bench's panel, wherever it runs.
    explicit WireCount(WireBench& bench) : WireCount(bench.panel)
    {
        if (!bench.tap)
            return;
        QObject::disconnect(rx_);
        QObject::disconnect(tx_);
        tap_ = bench.tap;
        listener_ = tap_->listen([this](const QByteArray& b, bool request) { note(b, request); });
    }
    ~WireCount()
    {
        QObject::disconnect(rx_);
        QObject::disconnect(tx_);
        if (tap_)
            tap_->unlisten(listener_);
    }
    WireCount(const WireCount&) = delete;
    WireCount& operator=(const WireCount&) = delete;

    void reset()
    {
        bytes = 0;
        frames = 0;
    }
    double wireMs() const { return double(bytes) * kByteMs; }

    qint64 bytes = 0;
    int frames = 0;
    std::chrono::steady_clock::time_point lastReply{}; // the last reply byte seen

private:
    void note(const QByteArray& b, bool request)
    {
        bytes += b.size();
        if (request)
            ++frames;
        else
            lastReply = std::chrono::steady_clock::now();
    }

    QMetaObject::Connection rx_;
    QMetaObject::Connection tx_;
    TappedSerial* tap_ = nullptr;
    int listener_ = 0;
};

} // namespace qor::bench
