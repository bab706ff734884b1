#pragma once
// Templates in the windows. The editor window's "Byla" menu: "Issaugoti kaip sablona" keeps the open
// installation's reusable values under a name in the database; "Taikyti sablona" shows in the compare
// view what a saved template would change and applies it as one edit, which "Anuliuoti" takes back.
// The register: "NAUJAS IS SABLONO" beside "NAUJAS" makes a new installation from a saved template or
// from another installation, every site-specific field at the model's default.

#include "data/Templates.h"

#include <QDialog>
#include <QList>
#include <QObject>

#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qor {

class DifferenceDialog;
class Register;
class TForm6;
class TForm_Anagrafica;

// The list a template is chosen from: saved templates, and (for a new installation) the installations
// of the register, each under its heading.
class TemplateChooser : public QDialog {
    Q_OBJECT
public:
    struct Entry {
        bool saved = true;      // a saved template; else an installation of the register
        QString name;           // the template's name, or the installation's client name
        int installationId = 0; // the installation's _ID
        int model = 0;
        QString savedBy;
        QString savedAt; // as shown
    };

    TemplateChooser(const QList<Entry>& entries, bool withInstallations, QWidget* parent);

    QTreeWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    // The entry of the current line; nothing when a heading or nothing is current.
    std::optional<Entry> chosen() const;
    // Makes the entry's line current (for tests and for a name typed elsewhere); false when none matches.
    bool choose(bool saved, const QString& name, int installationId = 0);

private:
    void updateOk();

    QList<Entry> entries_;
    QTreeWidget* list_;
    QPushButton* ok_;
};

// The saved templates (of the model; 0: all) as the chooser lists them; nothing after a message on parent
// when they cannot be read.
std::optional<QList<TemplateChooser::Entry>> savedTemplateEntries(Register& reg, QWidget* parent, int model = 0);
// A saved template by name, checked; nothing after a message when it cannot be used.
std::optional<InstallationTemplate> savedTemplate(Register& reg, QWidget* parent, const QString& name);

// Shows template changes in the compare dialog: the current values beside the template's, no choices.
DifferenceDialog* templatePreview(const QList<TemplateChange>& changes, const QString& name, QWidget* parent);

class TemplateActions : public QObject {
    Q_OBJECT
public:
    // A child of the window; adds its actions to the window's "Byla" menu.
    TemplateActions(TForm6& form, Register& reg);

    QAction* saveAction() const { return save_; }
    QAction* applyAction() const { return apply_; }

    // "Issaugoti kaip sablona": asks the name, and before replacing a template of that name.
    void saveAsTemplate();
    bool saveAs(const QString& name);
    // "Taikyti sablona": the chooser, the preview, the edit.
    void chooseAndApply();
    // The preview of the template for the open installation, then the edit when it is accepted.
    void previewAndApply(const InstallationTemplate& t);
    // The edit itself, named by the template in the Edit menu.
    bool apply(const InstallationTemplate& t);
signals:
    // The preview is shown (tests look at it and accept or reject it).
    void previewShown(qor::DifferenceDialog* dialog);

private:
    TForm6& form_;
    Register& reg_;
    QAction* save_;
    QAction* apply_;
};

// "NAUJAS IS SABLONO" in the register window, enabled with "NAUJAS".
class RegisterTemplateActions : public QObject {
    Q_OBJECT
public:
    RegisterTemplateActions(TForm_Anagrafica& window, Register& reg);

    QPushButton* button() const { return button_; }
    void chooseAndCreate();
    // A new installation from the saved template or the installation (by _ID), made current; its _ID or -1.
    int createFrom(const TemplateChooser::Entry& entry);

signals:
    // The chooser is shown (tests choose in it and accept or reject it).
    void chooserShown(qor::TemplateChooser* chooser);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    TForm_Anagrafica& window_;
    Register& reg_;
    QPushButton* button_;
};

} // namespace qor
