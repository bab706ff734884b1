#pragma once
// A small installation built by hand for the codec tests of the modules and input steps, and the
// plumbing to run a step's codec over records the way the engine does.

#include "data/Database.h"
#include "transfer/StepCodec.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace qor::codectest {

struct InputInstallation {
    explicit InputInstallation(int panelModel = 3) : model(panelModel)
    {
        db.master().appendWithId(1);
    }

    Table& t(QStringView name) { return db.table(name); }

    // Appends rows with _ID 1..n and the name prefix + number (no name when the prefix is empty).
    void addRows(QStringView table, int n, const QString& namePrefix = {}, QStringView nameField = u"_Nome")
    {
        Table& tab = t(table);
        for (int id = 1; id <= n; ++id) {
            const int pos = tab.appendWithId(id);
            if (!namePrefix.isEmpty())
                tab.setValue(pos, nameField, namePrefix + QString::number(id));
        }
    }

    CodecContext context(quint8 direction)
    {
        return CodecContext{db, model, direction, block};
    }

    // The write DATA of one record, sized and zero-filled as the engine does.
    QByteArray write(int step, int record, int size = 64, bool* ok = nullptr)
    {
        QByteArray data(size, '\0');
        CodecContext ctx = context(1);
        const bool good = stepCodecs()[size_t(step)].encode(ctx, record, data);
        if (ok)
            *ok = good;
        return data;
    }

    // Decodes one reply, padded to the 128 bytes of a reply DATA.
    bool read(int step, int record, QByteArray reply)
    {
        reply.resize(128, '\0');
        CodecContext ctx = context(0);
        return stepCodecs()[size_t(step)].decode(ctx, record, reply);
    }

    // Decodes a whole block record after record (64 bytes each).
    bool readBlock(int step, const QByteArray& image)
    {
        const int records = int((image.size() + 63) / 64);
        for (int r = 0; r < records; ++r)
            if (!read(step, r, image.mid(r * 64, 64)))
                return false;
        return true;
    }

    Database db;
    int model;
    QByteArray block = QByteArray(3840, '\0');
};

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace qor::codectest
