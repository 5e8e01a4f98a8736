// The window's command states: every command off without a design, and with one the clipboard
// commands, the quarter tool and "Wizzard ..." following what the window knows.
#include "app/CommandStates.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandStatesTest, ResetTurnsEverythingOffAndUpdateFollowsTheContext)
{
    EXPECT_EQ(GuiStates::reset(), CommandStates{});

    // Context: selection tool, floating block, copied cells, knitting, opened picture.
    struct Row
    {
        GuiContext ctx;
        bool cut, merge, paste, quarter, wizard;
    };
    const Row rows[] = {{{false, false, false, false, false}, false, false, false, true, false},
                        {{true, false, false, false, false}, true, false, false, true, false},
                        {{true, true, false, false, false}, true, true, false, true, false},
                        {{false, false, true, true, false}, false, false, true, false, false},
                        {{false, false, false, false, true}, false, false, false, true, true}};
    for (const Row& r : rows) {
        const CommandStates s = GuiStates::update(r.ctx);
        EXPECT_TRUE(s.save && s.print && s.zoom && s.tools && s.view && s.chartImage && s.scrollBars);
        EXPECT_TRUE(s.patternSettings && s.colorRadios && s.colorGrid);
        EXPECT_EQ(s.cut, r.cut);
        EXPECT_EQ(s.copy, r.cut);
        EXPECT_EQ(s.merge, r.merge);
        EXPECT_EQ(s.rotate, r.merge);
        EXPECT_EQ(s.mirror, r.merge);
        EXPECT_EQ(s.paste, r.paste);
        EXPECT_EQ(s.quarterTool, r.quarter);
        EXPECT_EQ(s.wizard, r.wizard);
    }
}

} // namespace
