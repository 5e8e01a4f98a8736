#pragma once
// The main window's "Print ..." command: the print dialog for the open design, made on first
// use in the product's mode and kept, so that its choices stay for the next print.

#include <QObject>
#include <QPointer>

class MainWindow;
class TFPrintOptions;

class PrintCommands : public QObject
{
    Q_OBJECT
public:
    explicit PrintCommands(MainWindow& window);

    // "Print ...": the dialog for the design open now.
    void print();
    // The dialog, made on first use.
    TFPrintOptions* dialog();
    // The dialog's captions in the current language, when it was made.
    void translateUi();

private:
    MainWindow& m_window;
    QPointer<TFPrintOptions> m_dialog;
};
