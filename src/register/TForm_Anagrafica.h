#pragma once
// The installation register: one line per installation of the master table, the customer box of the
// current one, "NAUJAS" (create through the model chooser), "PASALINTI" (delete), "GERAI" (open in the
// editor) and the "File" menu for the database file as a whole. It stays on top and keeps the main
// window disabled while shown; opening an installation hides it and hands over to the editor.

#include <QMainWindow>
#include <QTimer>

#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;

namespace qor {

class EditorHost;
class MasterListModel;
class RegisterSearchBar;
class TDM;
class TTypeCentral;

inline const QString kWaitText = QStringLiteral("PALUAKITE");
inline const QString kConfiguringText = QStringLiteral("PALUAKITE\rKONFIGURUOJAMA...");
inline const QString kExitQuestionText = QStringLiteral("Iseiti?");

class TForm_Anagrafica : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_Anagrafica(TDM& dm, QWidget* parent = nullptr);
    ~TForm_Anagrafica() override;

    void setChooser(TTypeCentral* chooser);
    void setEditor(EditorHost* editor) { editor_ = editor; }
    EditorHost* editor() const { return editor_; }

    // "NAUJAS": creates an installation of the chooser's model, or shows the chooser first.
    void createInstallation();
    // "PASALINTI": deletes the current installation after the question.
    void deleteInstallation();
    // "GERAI": opens the current installation in the editor.
    void openInstallation();
    // The "File" menu.
    void saveAs();
    void importDatabase();
    void exportDatabase();
    void newConfiguration();

    // Column fitting of the list (on resize and splitter moves).
    void FixDBGridColumnsWidth();
    // The enable states of the buttons and the customer box by the database's state.
    void updateEnableStates(bool onCreation = false);

    QTableView* list() const { return list_; }
    MasterListModel* listModel() const { return model_; }
    // Finds installations by a field's value; the list then shows only those found.
    RegisterSearchBar* searchBar() const { return searchBar_; }
    QPushButton* newButton() const { return newButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* openButton() const { return openButton_; }
    QGroupBox* customerBox() const { return customerBox_; }
    QLineEdit* nameEdit() const { return nameEdit_; }
    QLineEdit* phoneEdit() const { return phoneEdit_; }
    QLineEdit* passwordEdit() const { return passwordEdit_; }
    QPlainTextEdit* addressMemo() const { return addressMemo_; }
    QPlainTextEdit* notesMemo() const { return notesMemo_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    QAction* importAction() const { return importAction_; }
    QAction* exportAction() const { return exportAction_; }
    QAction* newConfigAction() const { return newConfigAction_; }

    // The editor's title for the open installation: "Qor for (NORA-SERIES)- ", the version text,
    // "   (", the customer name, ")  " and the model.
    QString editorTitle() const;

signals:
    // An installation was opened in the editor (after the editor was shown); the connection dialog
    // drops a cloud link and goes back to its first entry.
    void installationOpened(int modelIndex);
    // "Iseiti?" answered Yes with no main window to close.
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // On a server the list follows what others add, rename and delete: read again when the window
    // comes to the front and every kListRefreshMs while it is shown.
    void changeEvent(QEvent* event) override;

private:
    void refreshList();
    QTimer* refreshTimer_ = nullptr;
    void buildList();
    void buildCustomerBox();
    void buildMenu();
    void connectData();
    void setButtons(bool create, bool remove, bool open);
    void setCustomerBoxEnabled(bool on);
    void chooserAccepted();
    void chooserCancelled();
    void hideForEditor();
    void bringToFront();
    void showDatabasePath();
    void showError();
    // A name being typed in the list goes into its row before the file is saved, switched or left.
    void commitListEditor();
    bool databaseFileExists() const;
    void loadCustomerFields();
    void writeField(const QString& field, const QString& text);
    void onCurrentChanged(int pos);
    void selectCurrentRow();
    QWidget* mainWindow() const;
    int rows() const;

    TDM& dm_;
    EditorHost* editor_ = nullptr;
    TTypeCentral* chooser_ = nullptr;

    MasterListModel* model_ = nullptr;
    QTableView* list_ = nullptr;
    RegisterSearchBar* searchBar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QSplitter* memoSplitter_ = nullptr;
    QGroupBox* customerBox_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* phoneEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPlainTextEdit* addressMemo_ = nullptr;
    QPlainTextEdit* notesMemo_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* importAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* newConfigAction_ = nullptr;

    std::vector<int> minimumWidths_;
    bool loading_ = false;  // the customer fields are being filled from the row, not typed
    bool selecting_ = false;
};

} // namespace qor
