#pragma once
// "Tik pakeisti" on the editor window's toolbar: every grid shows only its rows
// holding a value changed from a new installation of the model (the cells carry their mark either way),
// so an installer sees at a glance what makes this site different from a factory panel.

#include <QObject>

class QAction;

namespace qor {

class TForm6;

class ChangedOnlyToggle : public QObject {
    Q_OBJECT
public:
    explicit ChangedOnlyToggle(TForm6& form);

    QAction* action() const { return toggle_; }
    // Applies the toggle's state to every grid of the window (also grids made later, when called again).
    void apply();

private:
    TForm6& form_;
    QAction* toggle_;
};

} // namespace qor
