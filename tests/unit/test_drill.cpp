// The drill's rules against a fake window that remembers what it was told.
#include "drill.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fd::drill {
namespace {

constexpr AnswerButton k1{1, 292}, k2{2, 332}, k3{3, 370}, k4{4, 408};
constexpr AnswerButton kButtons[] = {k1, k2, k3, k4};
constexpr int kHeights[] = {181, 220, 290, 227, 219, 197, 179, 233, 234, 219};

class FakeView : public DrillView {
public:
    std::map<Label, std::string> text;
    std::map<Label, Rgb> colour;
    bool barVisible = true; // visible at design; start-up must hide it
    int barLeft = 294;
    Rgb barColour = Green;
    bool nextEnabled = true;
    bool repeatEnabled = false;
    std::vector<std::string> shownHolders;
    int pictureHeight = 105;
    int frameHeight = 337;

    void setLabelText(Label l, std::string_view s) override { text[l] = std::string(s); }
    void setLabelColor(Label l, Rgb c) override { colour[l] = c; }
    void setIndicatorVisible(bool v) override { barVisible = v; }
    bool indicatorVisible() const override { return barVisible; }
    void setIndicatorLeft(int x) override { barLeft = x; }
    void setIndicatorColor(Rgb c) override { barColour = c; }
    Rgb indicatorColor() const override { return barColour; }
    void setButtonEnabled(Button b, bool e) override { (b == Button::Btn_zd ? nextEnabled : repeatEnabled) = e; }
    void showTaskPicture(const Task& t) override
    {
        shownHolders.emplace_back(t.holder);
        // Stands in for the decoded picture's height.
        pictureHeight = kHeights[std::stoi(std::string(t.holder.substr(5))) - 1];
    }
    int taskPictureHeight() const override { return pictureHeight; }
    void setFrameHeight(int h) override { frameHeight = h; }
};

// A snapshot of everything a pupil can see.
struct Shown {
    std::string heading, task, right, wrong, verdict;
    bool barVisible;
    int barLeft;
    Rgb barColour;
    bool nextEnabled, repeatEnabled;
    int frameHeight;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class DrillTest : public ::testing::Test {
protected:
    FakeView view;
    Drill drill{view};
    int repeats = 0;

    void SetUp() override
    {
        drill.onRepeat = [this] { ++repeats; };
        drill.startUpCounters();
        drill.startUpTask();
    }
    Shown shown()
    {
        return {view.text[Label::Lbl_zad], view.text[Label::Lbl_nz], view.text[Label::Lbl_np],
                view.text[Label::Lbl_nn], view.text[Label::L_ver], view.barVisible, view.barLeft,
                view.barColour, view.nextEnabled, view.repeatEnabled, view.frameHeight};
    }
    AnswerButton rightButton() const { return kButtons[taskAt(drill.TaskNo).Tag - 1]; }
    AnswerButton wrongButton() const { return kButtons[taskAt(drill.TaskNo).Tag % 4]; }
    void solveAndGoOn()
    {
        drill.kClick(rightButton());
        drill.Btn_zdClick();
    }
};

TEST_F(DrillTest, StartsAtTaskOneWithZeroCountersAndNoBar)
{
    EXPECT_EQ(shown(), (Shown{"Задание  1", "1", "0", "0", "", false, 294, Green, true, false, 191}));
    EXPECT_EQ(view.shownHolders, std::vector<std::string>{"Img_z1"});
    EXPECT_EQ(drill.RightAnswer, 2);
    EXPECT_EQ(drill.Solved, 0);
}

TEST(TaskBank, AnswerKeyAndPictureOrder)
{
    const int key[] = {2, 1, 3, 4, 2, 2, 1, 3, 4, 2};
    for (int n = 1; n <= TaskCount; ++n) {
        EXPECT_EQ(taskAt(n).Tag, key[n - 1]) << "task " << n;
        EXPECT_EQ(taskAt(n).holder, "Img_z" + std::to_string(n));
        EXPECT_FALSE(taskAt(n).picture.empty()) << "task " << n;
    }
}

struct ClickCase {
    const char* name;
    int task;                            // solve the tasks before it first
    std::vector<AnswerButton> clicks;
    int right, wrong, barLeft;
    Rgb barColour;
    const char* verdict;
    int solved;
};

class Answers : public DrillTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Answers, CountAndMarkEveryClick)
{
    const ClickCase& c = GetParam();
    while (drill.TaskNo < c.task)
        solveAndGoOn();
    const int rightBefore = drill.RightCount;
    for (AnswerButton b : c.clicks)
        drill.kClick(b);
    EXPECT_EQ(view.text[Label::Lbl_np], std::to_string(rightBefore + c.right));
    EXPECT_EQ(view.text[Label::Lbl_nn], std::to_string(c.wrong));
    EXPECT_TRUE(view.barVisible);
    EXPECT_EQ(view.barLeft, c.barLeft);
    EXPECT_EQ(view.barColour, c.barColour);
    EXPECT_EQ(view.text[Label::L_ver], c.verdict);
    EXPECT_EQ(drill.Solved, c.solved);
    EXPECT_EQ(drill.TaskNo, c.task);
}

INSTANTIATE_TEST_SUITE_P(
    Drill, Answers,
    ::testing::Values(
        ClickCase{"wrong", 1, {k1}, 0, 1, 292, Red, "неверно", 0},
        ClickCase{"sameWrongThrice", 1, {k4, k4, k4}, 0, 3, 408, Red, "неверно", 0},
        ClickCase{"threeOnTwoOptionTask", 2, {k3}, 0, 1, 370, Red, "неверно", 0},
        ClickCase{"fourOnTwoOptionTask", 7, {k4}, 0, 1, 408, Red, "неверно", 0},
        ClickCase{"right", 3, {k3}, 1, 0, 370, Green, "", 1},
        ClickCase{"rightAfterWrongEmptiesVerdict", 4, {k1, k2, k4}, 1, 2, 408, Green, "", 1},
        ClickCase{"clicksAfterRightChangeNothing", 1, {k2, k1, k3, k2, k4}, 1, 0, 332, Green, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrillTest, NextBeforeRightAnswerIsRefusedAndChangesNothingElse)
{
    for (bool afterWrong : {false, true}) {
        SCOPED_TRACE(afterWrong ? "bar red" : "bar hidden");
        if (afterWrong)
            drill.kClick(wrongButton());
        Shown before = shown();
        const auto pictures = view.shownHolders.size();
        drill.Btn_zdClick();
        before.verdict = "не выполнено ";
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(view.colour[Label::L_ver], Red);
        EXPECT_EQ(view.shownHolders.size(), pictures);
    }
    drill.kClick(rightButton());
    EXPECT_EQ(view.text[Label::L_ver], "");
}

TEST_F(DrillTest, NextAfterRightAnswerShowsTheNextTask)
{
    drill.kClick(k2);
    drill.Btn_zdClick();
    EXPECT_EQ(shown(), (Shown{"Задание  2", "2", "1", "0", "", false, 332, Green, true, false, 230}));
    EXPECT_EQ(drill.Solved, 0);
    EXPECT_EQ(drill.RightAnswer, 1);
}

TEST_F(DrillTest, FrameFollowsEveryPicture)
{
    for (int n = 1; n <= TaskCount; ++n) {
        EXPECT_EQ(view.frameHeight, kHeights[n - 1] + 10) << "task " << n;
        if (n < TaskCount)
            solveAndGoOn();
    }
}

TEST_F(DrillTest, TenRightAtFirstTryFinishesTheDrill)
{
    for (int n = 1; n < TaskCount; ++n)
        solveAndGoOn();
    drill.kClick(rightButton());
    EXPECT_EQ(shown(), (Shown{"Задание  10", "10", "10", "0", "", true, 332, Green, false, true, 229}));
    const auto pictures = view.shownHolders.size();
    drill.Btn_zdClick(); // cannot be clicked on screen; must not pass task 10 even so
    EXPECT_EQ(drill.TaskNo, 10);
    EXPECT_EQ(view.shownHolders.size(), pictures);
    EXPECT_EQ(repeats, 0);
}

TEST_F(DrillTest, RepeatStartsAgainWithZeroCounters)
{
    for (int n = 1; n < TaskCount; ++n) {
        drill.kClick(wrongButton());
        solveAndGoOn();
    }
    drill.kClick(rightButton());
    drill.Btn_2Click();
    EXPECT_EQ(shown(), (Shown{"Задание  1", "1", "0", "0", "", false, 332, Green, true, false, 191}));
    EXPECT_EQ(drill.Solved, 0);
    EXPECT_EQ(drill.RightAnswer, 2);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(view.shownHolders.back(), "Img_z1");
    drill.kClick(k1);
    EXPECT_EQ(view.text[Label::Lbl_nn], "1");
    EXPECT_EQ(view.text[Label::L_ver], "неверно");
}

} // namespace
} // namespace fd::drill
