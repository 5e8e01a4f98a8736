// The print job with the real page painter; apart from the walk so that the walk can be
// driven alone.
#include "KeyList.h"
#include "PrintJob.h"

#include "core/PatternDocument.h"

namespace {

// Forwards each drawing step of the walk in PrintJob.cpp unchanged to one PagePainter, so the walk
// decides the page order and PagePainter does the drawing.
class PainterDrawer : public PageDrawer
{
public:
    PainterDrawer(const PrintContext& context, PageTarget& target) : m_painter(context, target) { }
    void beginJob() override { m_painter.beginJob(); }
    void drawTitlePage() override { m_painter.drawTitlePage(); }
    void drawTablePage(const TMyPage& page) override { m_painter.drawTablePage(page); }
    void drawStitchSteps() override { m_painter.drawStitchSteps(); }
    void drawLabels() override { m_painter.drawLabels(); }
    void drawContents() override { m_painter.drawContents(); }
    void drawInfoPage() override { m_painter.drawInfoPage(); }

private:
    PagePainter m_painter;
};

} // namespace

bool PrintJob::run(PageTarget& target, const Progress& progress)
{
    // Sorted before the context is built, so every drawer step sees the key list in the colour
    // panel's order; the other run overload draws the keys as given.
    sortKeyList(m_in.keys, m_in.stitch.Colors, m_in.doc.colorSortMode());
    const PrintContext context{m_in.doc, m_in.stitch, m_in.preview, m_in.options, m_in.keys, m_in.steps};
    // The lambda holds the local context by reference, which holds because the walk keeps the
    // drawer in a local unique_ptr that is destroyed before this call returns.
    return run(
        target,
        [&context](PageTarget& page) -> std::unique_ptr<PageDrawer> {
            return std::make_unique<PainterDrawer>(context, page);
        },
        progress);
}
