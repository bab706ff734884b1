#pragma once
// An installation built by hand for the block codec tests of outputs, partitions, users, phones and
// Contact ID, and the plumbing that runs a step's codec over records the way the engine does: every
// record of a write concatenated, or a block image fed back record by record as 128-byte replies.

#include "data/Database.h"
#include "transfer/StepCodec.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qor::blocktest {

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

    // One record's write DATA, sized and zero-filled as the engine does.
    QByteArray write(int step, int record, int size, bool* ok = nullptr)
    {
        QByteArray data(size, '\0');
        CodecContext ctx{db, model, 1, block};
        const bool good = stepCodecs()[size_t(step)].encode(ctx, record, data);
        if (ok)
            *ok = good;
        return data;
    }

    // One reply, padded to the 128 bytes of a reply DATA.
    bool read(int step, int record, QByteArray reply)
    {
        reply.resize(128, '\0');
        CodecContext ctx{db, model, 0, block};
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

    // Feeds the image record by record, recordSize bytes each.
    bool readBlock(int step, const QByteArray& image, int records, int recordSize = 64)
    {
        for (int r = 0; r < records; ++r)
            if (!read(step, r, image.mid(r * recordSize, recordSize)))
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

inline int at(const QByteArray& b, int i) { return quint8(b.at(i)); }

} // namespace qor::blocktest
