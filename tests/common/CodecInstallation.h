#pragma once
// An installation built by hand for the block codec tests, and the plumbing that runs a step's codec
// over records the way the engine does: one record's write DATA sized and zero-filled, a reply padded
// to the 128 bytes of a reply DATA, every record of a write concatenated, or a block image fed back
// record by record.

#include "common/Bytes.h"
#include "common/QtPrinters.h"
#include "data/Database.h"
#include "transfer/StepCodec.h"

#include <QByteArray>
#include <QString>

namespace qor::codectest {

using qor::testing::at;
using qor::testing::bytes;

struct Installation {
    explicit Installation(int panelModel = 3) : model(panelModel) { db.master().appendWithId(1); }

    Table& t(QStringView name) { return db.table(name); }

    // Appends rows with _ID first..first+n-1, named prefix + _ID when a prefix is given.
    void addRows(QStringView table, int n, const QString& namePrefix = {}, int first = 1)
    {
        Table& tab = t(table);
        for (int id = first; id < first + n; ++id) {
            const int pos = tab.appendWithId(id);
            if (!namePrefix.isEmpty())
                tab.setValue(pos, u"_Nome", namePrefix + QString::number(id));
        }
    }

    // The vocabulary: word 0 "-", word n "Wn".
    void addWords(int n = 187)
    {
        Table& words = t(u"CDSet_Messaggi");
        for (int w = 0; w < n; ++w)
            words.setValue(words.appendWithId(w), u"_Messaggio", w ? QStringLiteral("W%1").arg(w) : QStringLiteral("-"));
    }

    CodecContext context(quint8 direction) { return CodecContext{db, model, direction, block}; }

    // One record's write DATA, sized and zero-filled as the engine does.
    QByteArray write(int step, int record, int size = 64, bool* ok = nullptr)
    {
        QByteArray data(size, '\0');
        CodecContext ctx = context(1);
        const bool good = stepCodecs()[size_t(step)].encode(ctx, record, data);
        if (ok)
            *ok = good;
        return data;
    }

    // One reply, padded to the 128 bytes of a reply DATA.
    bool read(int step, int record, QByteArray reply)
    {
        reply.resize(128, '\0');
        CodecContext ctx = context(0);
        return stepCodecs()[size_t(step)].decode(ctx, record, reply);
    }

    // Records 0..records-1 of a write, concatenated; ok is false when any of them failed.
    QByteArray writeBlock(int step, int records, int size, bool* ok = nullptr)
    {
        QByteArray all;
        bool good = true;
        for (int r = 0; r < records; ++r) {
            bool one = true;
            all += write(step, r, size, &one);
            good = good && one;
        }
        if (ok)
            *ok = good;
        return all;
    }

    // Feeds the image record by record, recordSize bytes each; records < 0: as many as it holds.
    bool readBlock(int step, const QByteArray& image, int records = -1, int recordSize = 64)
    {
        if (records < 0)
            records = int((image.size() + recordSize - 1) / recordSize);
        for (int r = 0; r < records; ++r)
            if (!read(step, r, image.mid(r * recordSize, recordSize)))
                return false;
        return true;
    }

    Database db;
    int model;
    QByteArray block = QByteArray(3840, '\0');
};

} // namespace qor::codectest
