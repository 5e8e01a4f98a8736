/*
 * Gives the window's back stitch, French knot and Rhodes tools their drawn icons and tool-bar
 * buttons, and runs the isolated-stitch clean-up. It keeps the Rhodes popup and the Rhodes tool's
 * icon in step with the stitch's Rhodes catalogue and the ToolController's current Rhodes index.
 * The stitch preview layer is fed from the controller's stitchPreviewChanged and repaints only the
 * area it reports. The tools themselves are the window's commands, and the buttons only sit over
 * them, so hiding the buttons leaves the commands working. After the catalogue changes,
 * refreshRhodePopup() rebuilds the menu and brings the current index back into range.
 */
#include "StitchCommands.h"

#include "MainWindow.h"
#include "convert/TCleanUpAction.h"
#include "editing/ToolController.h"
#include "editing/ui/TFRhodesEditor.h"
#include "view/ChartView.h"
#include "view/RhodeIcon.h"
#include "view/StitchPreview.h"

#include <QAction>
#include <QBitmap>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

// The stitch tools in tool-bar order. Their keys are bound by ToolKeys.
constexpr Command kStitchTools[] = {Command::ToolBackStitch, Command::ToolKnot, Command::ToolRhode};

// The tool-bar places of the stitch buttons (hidden in this product; the keys still work).
const char* const kPlaceNames[] = {"PlaceBackStitchDraw", "PlaceKnot", "PlaceRhode"};

const QColor kInk(0x30, 0x30, 0x40);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGridInk(0x90, 0x90, 0xA0);
const QColor kGreen(0x30, 0x98, 0x48);
const QColor kOrange(0xF6, 0x89, 0x21);

// The 24 x 24 tool icons, drawn like the other tools: a small chart of 3 x 3 cells with the
// stitch on it.
QIcon stitchToolIcon(TMode mode)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The chart is a 19-pixel square from 2.5, so each cell is 19 / 3, about 6.33 pixels, and the
    // grid lines fall at about 8.8 and 15.2.
    const QRectF r(2.5, 2.5, 19, 19);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(kGridInk, 1));
    const qreal step = r.width() / 3;
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + i * step, r.top()), QPointF(r.left() + i * step, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + i * step), QPointF(r.right(), r.top() + i * step));
    }
    switch (mode) {
    case modBackStitch:
        // A chain of two stitches and the pencil's point at its end.
        p.setPen(QPen(kGreen, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 19), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(19, 5));
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xE8, 0xB0, 0x30));
        p.drawPolygon(QPolygonF({QPointF(19, 5), QPointF(23, 1), QPointF(23, 5), QPointF(21, 7)}));
        break;
    case modFrenchKnot:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xC8, 0x30, 0x30));
        // The knots sit on the two inner grid crossings, at about (8.8, 8.8) and (15.2, 15.2).
        p.drawEllipse(QPointF(r.left() + step, r.top() + step), 3.2, 3.2);
        p.drawEllipse(QPointF(r.left() + 2 * step, r.top() + 2 * step), 3.2, 3.2);
        break;
    // This case serves modRhode and any mode not listed above.
    default: {
        // A Rhodes stitch turning once round the centre of the chart.
        p.setPen(QPen(kOrange, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = r.center();
        for (int i = 0; i < 6; ++i) {
            const qreal t = i / 6.0;
            // Each pair of points is mirrored through the centre (12, 12), so every line crosses
            // it. For t = 0 the first line runs from (2.5, 2.5) to (21.5, 21.5). Six steps of each
            // family give twelve lines.
            const QPointF a(r.left() + t * r.width(), r.top()), b(2 * c.x() - a.x(), r.bottom());
            p.drawLine(a, b);
            const QPointF e(r.right(), r.top() + t * r.height()), f(r.left(), 2 * c.y() - e.y());
            p.drawLine(e, f);
        }
        break;
    }
    }
    return QIcon(pm);
}

// A Rhodes definition's menu icon, its magenta background transparent.
QIcon rhodeMenuIcon(const TRhode& definition)
{
    QPixmap pm = QPixmap::fromImage(RhodeIcon::draw(definition));
    // Pixels of exactly (255, 0, 255) become transparent.
    pm.setMask(pm.createMaskFromColor(QColor(255, 0, 255)));
    return QIcon(pm);
}

} // namespace

StitchCommands::StitchCommands(MainWindow& window, ToolController& tools, ChartView& view)
    : QObject(&window), m_window(window), m_tools(tools), m_view(view)
{
    m_stitchPreview = std::make_unique<StitchPreview>();
    m_view.setStitchPreviewOverlay(m_stitchPreview.get());
    connect(&m_tools, &ToolController::stitchPreviewChanged, this,
            [this](const QList<QLine>& lines, int pen) {
                // The geometry is read again at each change, so the returned dirty area matches
                // the view's current geometry.
                const ChartGeometry g = m_view.geometry();
                const QRect dirty = lines.isEmpty()
                    ? m_stitchPreview->clear(g)
                    : m_stitchPreview->setLines(lines, m_window.stitch().drawcolor(), pen, g);
                if (!dirty.isEmpty())
                    m_view.repaintRect(dirty);
            });

    for (Command c : kStitchTools)
        m_window.command(c)->setIcon(stitchToolIcon(TMode(commandDef(c).mode)));

    m_rhodesMenu = new QMenu(&m_window);
    m_rhodesMenu->setObjectName(QStringLiteral("PopupRhodes"));
}

StitchCommands::~StitchCommands() { m_view.setStitchPreviewOverlay(nullptr); }

void StitchCommands::addButtons(QToolBar* toolBar)
{
    for (size_t i = 0; i < std::size(kStitchTools); ++i) {
        QAction* tool = m_window.command(kStitchTools[i]);
        auto* button = new QToolButton(toolBar);
        button->setObjectName(tool->objectName());
        button->setDefaultAction(tool);
        button->setAutoRaise(true);
        // Only the Rhodes button gets the definitions menu. With MenuButtonPopup, a click on the
        // button runs the tool and its arrow opens the menu.
        if (kStitchTools[i] == Command::ToolRhode) {
            m_rhodeButton = button;
            button->setMenu(m_rhodesMenu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        QAction* place = toolBar->addWidget(button);
        place->setObjectName(QString::fromLatin1(kPlaceNames[i]));
        // The places are kept because hiding the action that addWidget returns is what hides the
        // button in the tool bar.
        m_stitchPlaces << place;
    }
}

void StitchCommands::hideButtons()
{
    for (QAction* place : m_stitchPlaces)
        place->setVisible(false);
}

void StitchCommands::ButtonBackStitchDrawClick()
{
    // Back stitches are shown before the mode changes, so the stitches the tool lays are visible.
    m_window.setBackStitchesShown(true);
    m_window.Setmode(modBackStitch);
}

void StitchCommands::MenuItemRhodeClick(int position)
{
    m_window.Setmode(modRhode);
    m_tools.setCurrentRhode(position);
    RhodeButtonUpdateImage(position);
}

void StitchCommands::RhodeButtonUpdateImage(int position)
{
    const TRhodeList& catalogue = m_window.stitch().RhodeCatalogue;
    QAction* a = m_window.command(Command::ToolRhode);
    // An index out of range, such as -1 for an empty catalogue, falls back on the plain Rhodes
    // tool icon.
    if (position >= 0 && position < int(catalogue.size()))
        a->setIcon(rhodeMenuIcon(*catalogue[size_t(position)]));
    else
        a->setIcon(stitchToolIcon(modRhode));
}

void StitchCommands::refreshRhodePopup()
{
    const TRhodeList& catalogue = m_window.stitch().RhodeCatalogue;
    m_rhodesMenu->clear();
    for (int i = 0; i < int(catalogue.size()); ++i) {
        const TRhode& d = *catalogue[size_t(i)];
        QAction* item = m_rhodesMenu->addAction(rhodeMenuIcon(d), d.name);
        item->setObjectName(QStringLiteral("MenuItemRhode%1").arg(i));
        // Each item captures its own index. The menu is rebuilt whole each time, so item i always
        // stands for catalogue entry i.
        connect(item, &QAction::triggered, this, [this, i] { MenuItemRhodeClick(i); });
    }
    // The current definition stays while it is in the catalogue; otherwise the first one.
    const int current = m_tools.currentRhode();
    // With three definitions, a current index of 5 becomes 0; with an empty catalogue it becomes
    // -1.
    if (current < 0 || current >= int(catalogue.size()))
        m_tools.setCurrentRhode(catalogue.empty() ? -1 : 0);
    RhodeButtonUpdateImage(m_tools.currentRhode());
}

void StitchCommands::Rhodeseditor1Click()
{
    const QList<int> removed = showRhodesEditor(&m_window, m_window.stitch());
    // Definitions the editor removed move the later ones up; the current one follows its
    // definition, or falls back on the first when its own was removed.
    int current = m_tools.currentRhode();
    // If the current index is 4 and the editor removed position 1, it becomes 3. If the removed
    // position was 4, it becomes -1, which refreshRhodePopup() then turns into 0 if any
    // definitions remain.
    for (int position : removed) {
        if (position == current)
            current = -1;
        else if (position < current)
            --current;
    }
    m_tools.setCurrentRhode(current);
    refreshRhodePopup();
}

void StitchCommands::MenuCleanUpClick()
{
    TStitch& st = m_window.stitch();
    bool ok = false;
    // The level is asked for from 1 to 4, starting at 1 in steps of 1; cancelling changes nothing.
    const int level = QInputDialog::getInt(
        &m_window, st.translate(QStringLiteral("Clean up isolated stitches")),
        st.translate(QStringLiteral(
            "A stitch is isolated when fewer than this many of its 8 neighbours share its colour:")),
        1, 1, 4, 1, &ok);
    if (!ok)
        return;
    const TSelection& selection = m_tools.selection();
    // With no active selection, an empty QRect is passed as the area.
    const QRect area = selection.active() ? selection.SelectionRect() : QRect();
    // The document, the window's history, the level and the area go together to the clean-up,
    // which returns the number of changed cells for the message.
    const int changed = cleanUpIsolatedStitches(m_window.document(), *m_window.history(), level, area);
    m_window.showMessage(QMessageBox::Information,
                         changed > 0 ? st.translate(QStringLiteral("%1 cells changed.")).arg(changed)
                                     : st.translate(QStringLiteral("No isolated stitch to clean up.")));
}
