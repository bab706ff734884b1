#pragma once
// Where the editor window shows each stored field: the page (with its sub-tabs) and the caption the
// user reads beside the value (a grid's column title, a check box's text, a field's label or its box
// title). Found by walking the window's grids and bound controls, so it follows the pages as built.

#include <QHash>
#include <QString>

class QWidget;

namespace qor {

class TForm6;

struct FieldPlace {
    QString page;       // "IVESTYS / Pranesimai"; empty when no page shows the field
    QString caption;    // what the user reads; the stored name when nothing names it
    int pageIndex = -1; // the main tab, -1 when none
};

class FieldPlaces {
public:
    FieldPlaces() = default;
    explicit FieldPlaces(const TForm6& form);

    // The place of table.field; a field no page shows gets the table's name as page and the
    // field's stored name as caption.
    FieldPlace place(const QString& table, const QString& field) const;

    // The tab path of a widget inside the window ("KITI / Laikas"), and its main tab's index.
    static QString pageOf(const QWidget* widget, int* mainIndex = nullptr);
    // The text the user reads beside a bound control.
    static QString captionOf(const QWidget* control);

private:
    void add(const QString& table, const QString& field, const QWidget* where, const QString& caption,
             bool readOnly);

    struct Found {
        FieldPlace place;
        bool readOnly = false;
    };
    QHash<QString, Found> places_; // "table.field"
};

} // namespace qor
