#pragma once
// Shared pieces of the link tests: a transport the test drives by hand, and a bounded wait for the
// one result of an exchange.

#include "link/PanelTransport.h"
#include "link/Transactor.h"

#include <QSignalSpy>
#include <QTest>
#include <QVector>

#include <gtest/gtest.h>

#include <optional>

namespace qor::test {

// A link whose replies the test emits itself.
class FakeTransport : public PanelTransport {
    Q_OBJECT
public:
    explicit FakeTransport(Kind kind = Kind::Serial) : kind_(kind) {}

    Kind kind() const override { return kind_; }
    bool isOpen() const override { return open_; }
    bool open() override
    {
        ++openCalls;
        open_ = openSucceeds;
        return open_;
    }
    void close() override { open_ = false; }
    void purgeInput() override { ++purges; }
    bool readPending() override
    {
        if (unread.isEmpty())
            return false;
        const QByteArray bytes = unread;
        unread.clear();
        emit bytesArrived(bytes);
        return true;
    }
    qint64 send(const QByteArray& bytes) override
    {
        if (!acceptSends)
            return 0;
        sent.append(bytes);
        return bytes.size();
    }
    QString errorText() const override { return QStringLiteral("fake error"); }

    void arrive(const QByteArray& bytes) { emit bytesArrived(bytes); }
    void arriveEnvelope(const QByteArray& envelope) { emit envelopeArrived(envelope); }

    bool openSucceeds = true;
    bool acceptSends = true;
    int openCalls = 0;
    int purges = 0;
    QVector<QByteArray> sent;
    QByteArray unread; // bytes at the device that no readyRead has announced yet

private:
    Kind kind_;
    bool open_ = true;
};

// Waits (bounded) for the exchange's result; checks that nothing came back inside the call.
inline std::optional<int> transact(Transactor& t, quint16 command, quint8 record, const QByteArray& data,
                                   quint8 direction, int boundMs = 5000)
{
    QSignalSpy spy(&t, &Transactor::transactDone);
    t.Transact(command, record, data, direction);
    EXPECT_EQ(spy.count(), 0) << "result emitted inside Transact";
    if (spy.isEmpty() && !spy.wait(boundMs))
        return std::nullopt;
    EXPECT_EQ(spy.count(), 1);
    return spy.first().first().toInt();
}

inline QByteArray readData() { return QByteArray(1, '\0'); }

} // namespace qor::test
