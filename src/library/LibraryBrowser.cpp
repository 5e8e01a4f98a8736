/*
 * Holds the library browser's state. refresh lists the motif files and drops any choice; select
 * reads one motif into m_selected or records the translated error; clipboard and deleteSelected
 * then act on that choice. m_designOpen, set only by refresh, decides both whether conversion is
 * checked and whether canLoad allows "Load".
 */
#include "LibraryBrowser.h"

#include "core/DataPaths.h"
#include "core/QuillError.h"
#include "core/TStitch.h"

#include <QDir>

void LibraryBrowser::refresh(bool designOpen)
{
    m_designOpen = designOpen;
    m_files = MotifLibrary::listMotifs(dataFolders(m_stitch));
    select(-1);
}

QString LibraryBrowser::folderNote() const
{
    // The user's folder is made by the first "Add to library"; the shipped motifs show before.
    const DataFolders folders = dataFolders(m_stitch);
    // A note is needed only when neither the user's nor the shipped folder exists; an empty folder
    // path counts as missing.
    for (const QString& folder :
         {folders.userFolder(DataKind::Library), folders.shippedFolder(DataKind::Library)})
        if (!folder.isEmpty() && QDir(folder).exists())
            return {};
    return QuillError::fill(m_stitch.translate(QStringLiteral("The library folder %1 does not exist yet.")),
                            {QDir::toNativeSeparators(m_stitch.libraryPath)});
}

bool LibraryBrowser::select(int row)
{
    m_selected.reset();
    m_error.clear();
    m_needsConversion = false;
    // The fields were cleared first, so any row out of range, -1 included, leaves nothing chosen
    // and no error.
    if (row < 0 || row >= m_files.size())
        return false;
    try {
        m_selected = MotifLibrary::readMotif(dataFolders(m_stitch), m_files.at(row));
    } catch (const QuillError& e) {
        m_error = e.translated(m_stitch);
        return false;
    }
    // Palettes are compared only while a design is open; otherwise no conversion is flagged.
    m_needsConversion = m_designOpen && MotifLibrary::needsConversion(*m_selected, m_stitch);
    return true;
}

TClipboard LibraryBrowser::clipboard() const
{
    if (!canLoad())
        return {};
    return MotifLibrary::motifClipboard(*m_selected, m_stitch, m_needsConversion);
}

void LibraryBrowser::deleteSelected()
{
    if (!m_selected)
        return;
    MotifLibrary::deleteMotif(dataFolders(m_stitch), m_selected->fileName);
    // When deleteMotif throws, this refresh is skipped, so the list and the choice stay as they
    // were.
    refresh(m_designOpen);
}
