// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/MorvalenForm.h"
#include "form/WindowOps.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>

class FileActions;
class BoardWindow;
class FindLevel;
class AnimationSaver;
class QAction;
class QLabel;
class QPushButton;

// The Qt window "Morvalen": its controls, their layout, and the window operations.
class MainWindow : public QWidget, public WindowOps {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    MorvalenForm& form() { return form_; }
    QWidget* control(const QString& name) const;
    FileActions& files() { return *files_; }
    FindLevel& finder() { return *finder_; }
    BoardWindow& board() { return *board_; }
    AnimationSaver& animation() { return *animation_; }
    QAction* boardAction() const { return boardAction_; } // F3
    QAction* helpAction() const { return helpAction_; }   // F1
    // F3: shows the board window, drawn as the run stands, or hides it.
    void toggleBoard();
    // Opens a solution or collection file as Ctrl+O does after its dialog.
    bool openFile(const QString& path);
    // Opens it once the window stands on the screen, so that the solution picker is centred
    // over the window where it ended up.
    void openOnceShown(const QString& path);
    bool running() const { return sinceRunStart_.isValid(); } // inside a click on "Retrieve Map"

    void setCaption(Label label, const QString& caption) override;
    void setButtonVisible(Button button, bool visible) override;
    QString text(TextBox box) const override;
    void setText(TextBox box, const QString& text) override;
    int16_t askYesNo(const QString& title, const QString& prompt) override;
    void inform(const QString& title, const QString& prompt) override;
    void processEvents(bool show) override;
    bool closing() const override { return closing_; }
    bool readyToShow() const override;
    bool drawsBoard() const override;
    void drawBoard(const CellGrid& map) override;
    void drawTimeline(std::shared_ptr<const Timeline> timeline, const QString& failure) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void retrieve();
    void openWhenIdle(); // the file of openOnceShown()
    // During a run, scrolls a box that was just rewritten to what the run is doing.
    void followRun(TextBox box);
    void userEdited(TextBox box);
    // Copies the captions and texts that changed into their widgets.
    void syncWidgets();

    MorvalenForm form_;
    FileActions* files_ = nullptr;
    FindLevel* finder_ = nullptr;
    AnimationSaver* animation_ = nullptr;
    BoardWindow* board_ = nullptr;
    QAction* boardAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    std::array<QLabel*, LabelCount> labels_{};
    std::array<QWidget*, TextBoxCount> boxes_{};
    std::array<QPushButton*, ButtonCount> buttons_{};
    std::array<QString, LabelCount> captions_;
    std::array<QString, TextBoxCount> texts_;
    std::array<bool, LabelCount> captionDirty_{};
    std::array<bool, TextBoxCount> textDirty_{};
    QString openOnceShown_; // the file to open once the window is first exposed
    QElapsedTimer sinceRunStart_;
    QElapsedTimer sinceSync_;
    qint64 lastSyncCost_ = 0; // nanoseconds
    bool closing_ = false;
};
