#pragma once
// Shared by the benchmarks that run transfers over a timed line: the factory panel of a model on a
// pseudo-terminal held to the speed of a 19200-baud line, an installation of the same model with its
// defaults and field rules, a link opened on the terminal, and a count of the bytes on the wire.

#include "data/Database.h"
#include "data/FieldRules.h"
#include "data/ModelProfile.h"
#include "data/NewInstallation.h"
#include "data/TransferFlags.h"
#include "link/LinkController.h"
#include "panel-sim/FactoryImage.h"
#include "panel-sim/PtySimServer.h"
#include "panel-sim/SimPanel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdio>

namespace qor::bench {

// One byte on a 19200-baud line: 10 bits.
constexpr double kByteMs = 10.0 * 1000.0 / 19200.0;

class WireBench {
public:
    // What the installation's own row says besides its _ID.
    enum class MasterRow { IdOnly, ModelAndCustomer };

    explicit WireBench(int model) : model_(model) {}
    ~WireBench() { db.setRules(nullptr); }
    WireBench(const WireBench&) = delete;
    WireBench& operator=(const WireBench&) = delete;

    // Seeds and starts the panel, builds the installation and opens the link; on failure prints why,
    // after the program's name, and returns false.
    bool setUp(const char* program, MasterRow row = MasterRow::IdOnly)
    {
        QString error;
        if (!seedFactoryPanel(panel, model_, 0, &error))
            return fail(program, error);
        server.setWireTimeEmulation(true);
        if (!server.start())
            return fail(program, server.errorText());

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

        link.setChoice(server.slavePath());
        if (!link.openSerialChoice(&error))
            return fail(program, error);
        return true;
    }

    SimPanel panel;
    PtySimServer server{&panel};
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
        rx_ = QObject::connect(&panel, &SimPanel::frameReceived, [this](const QByteArray& f) {
            bytes += f.size();
            ++frames;
        });
        tx_ = QObject::connect(&panel, &SimPanel::replied, [this](const QByteArray& f) { bytes += f.size(); });
    }
    ~WireCount()
    {
        QObject::disconnect(rx_);
        QObject::disconnect(tx_);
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

private:
    QMetaObject::Connection rx_;
    QMetaObject::Connection tx_;
};

} // namespace qor::bench
