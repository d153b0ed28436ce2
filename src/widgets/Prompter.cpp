/*
 * Answers the program's questions with modal Qt windows, each call blocking until the user has
 * decided. The message methods differ only in icon, buttons and standard title and share ShowBox,
 * which returns the button pressed. Choices go to TSelectDialog, file and folder questions to
 * QFileDialog, and documents to the desktop. All windows get FParent as parent, which may be null.
 */
#include "widgets/Prompter.h"

#include "widgets/SelectDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

namespace {

// Works on a copy, so the caller's text keeps its CR LF pairs.
QString DisplayText(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Message windows stay on top and appear centred on the screen.
int ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def,
            QMessageBox::StandardButton escape = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, DisplayText(text), buttons, parent);
    box.setDefaultButton(def);
    if (escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The size must be settled before the move, because the centre is worked out from the box's
    // width and height.
    box.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        box.move(r.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    return box.exec();
}

} // namespace

// Takes the parts in pairs, so "Bib|*.bib;*.txt|all|*.*" becomes "Bib (*.bib *.txt);;all (*.*)". A
// last name without a pattern is dropped, and an empty filter gives an empty result.
QString TPrompter::QtFilter(const QString &Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Both values go in with one arg() call, so a "%1" or "%2" within a name is not replaced
        // in turn.
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out.join(QStringLiteral(";;"));
}

void TQtPrompter::ShowError(const QString &Text, const QString &Title)
{
    ShowBox(FParent, QMessageBox::Critical, Title.isEmpty() ? QObject::tr("Error") : Title, Text,
            QMessageBox::Ok, QMessageBox::Ok);
}

void TQtPrompter::ShowInfo(const QString &Text, const QString &Title)
{
    ShowBox(FParent, QMessageBox::Information, Title.isEmpty() ? QObject::tr("Information") : Title, Text,
            QMessageBox::Ok, QMessageBox::Ok);
}

// No escape button is named here, so Qt picks the only one with the No role: Esc counts as No and
// gives false.
bool TQtPrompter::Ask(const QString &Text, const QString &Title)
{
    return ShowBox(FParent, QMessageBox::Question, Title.isEmpty() ? QObject::tr("Confirm") : Title, Text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

TPrompter::TAnswer TQtPrompter::AskYesNoCancel(const QString &Text, const QString &Title)
{
    // Esc and the window's close button both give the escape button: Cancel.
    const int r = ShowBox(FParent, QMessageBox::Question, Title.isEmpty() ? QObject::tr("Confirm") : Title,
                          Text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                          QMessageBox::Cancel);
    if (r == QMessageBox::Yes)
        return anYes;
    if (r == QMessageBox::No)
        return anNo;
    // Whatever is neither Yes nor No counts as Cancel, the answer that commits to nothing.
    return anCancel;
}

int TQtPrompter::Select(const QString &Caption, const QString &Prompt, const QStringList &Buttons)
{
    TSelectDialog dlg(FParent);
    // Execute wants the highest button number, not the count: three texts give 2, and an empty
    // list gives -1, which leaves just Cancel.
    return dlg.Execute(Caption, Prompt, int(Buttons.size()) - 1, Buttons);
}

QString TQtPrompter::OpenFileName(const QString &Title, const QString &Filter, const QString &StartDir)
{
    return QFileDialog::getOpenFileName(FParent, Title, StartDir, QtFilter(Filter));
}

QString TQtPrompter::SaveFileName(const QString &Title, const QString &Filter, const QString &DefaultExt,
                                  const QString &StartDir, bool ConfirmOverwrite)
{
    QFileDialog dlg(FParent, Title, StartDir, QtFilter(Filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(DefaultExt);
    // The Qt option is a negative one, so the flag is inverted.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !ConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

QString TQtPrompter::FolderName(const QString &Title, const QString &StartDir)
{
    return QFileDialog::getExistingDirectory(FParent, Title, StartDir);
}

bool TQtPrompter::OpenDocument(const QString &Path)
{
    // The path is made absolute because a file URL has no current directory to start from, and
    // fromLocalFile keeps characters such as "#" as part of the name. True means the request was
    // accepted, not that the document was shown.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()));
}
