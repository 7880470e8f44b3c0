// The screens of the menu and the match: which objects each shows, how each button leaves
// it, and the timings of the opening, the view switch and the return.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/RectTransform.h"

namespace bg {
namespace {

// The order matters. The five options come first and in sequence, because ThingShown turns them
// into an index by subtraction, and Sound comes last, because ShownThings counts up to it.
enum Thing {
    Option0,
    Option1,
    Option2,
    Option3,
    Option4,
    Back,
    View,
    Play,
    Name1,
    Name2,
    JoinField,
    Loading,
    Spinner,
    JoinPanel,
    Privacy,
    PrivacyOptions,
    Sound,
};

// Turns what is on the screen into a set of Things. Comparing whole sets catches an object that
// should be hidden as well as one that is missing. It serves both as the fixture of the TEST_F
// cases and as a plain object, made once for each row, in the table test below.
class MenuScreens : public MenuFixture {
public:
    bool ThingShown(Thing thing) const {
        switch (thing) {
            case Option0:
            case Option1:
            case Option2:
            case Option3:
            case Option4:
                // Option3 less Option0 is 3, which picks optionButtons[3].
                return Shown(game->Menus().optionButtons[static_cast<size_t>(thing - Option0)]);
            case Back:
                return Shown(game->Hud().backButton);
            case View:
                return Shown(game->Hud().viewButton);
            case Play:
                return Shown(game->Menus().playButton);
            case Name1:
                return Shown(game->Menus().nameInput1);
            case Name2:
                return Shown(game->Menus().nameInput2);
            case JoinField:
                return Shown(game->Menus().joinCodeInputText);
            case Loading:
                return Shown(game->Menus().loadingScreen);
            case Spinner:
                return Shown(game->Menus().loadingSprite);
            case JoinPanel:
                return Shown(game->Menus().joinCodePanel);
            case Privacy:
                return Shown(game->Menus().privacyButton);
            case PrivacyOptions:
                return Shown(game->Menus().privacyOptionsButton);
            case Sound:
                return Shown(game->Menus().audioButton);
        }
        // Reached only by a value outside the enum. The switch has no default, so a compiler can
        // warn when a new Thing lacks its case.
        return false;
    }
    std::set<Thing> ShownThings() const {
        std::set<Thing> shown;
        // A Thing added after Sound would be left out of this loop, and so out of each comparison.
        for (int t = Option0; t <= Sound; ++t) {
            if (ThingShown(static_cast<Thing>(t))) {
                shown.insert(static_cast<Thing>(t));
            }
        }
        return shown;
    }
};

// What each way back has to end in. PrivacyOptions is in none of the expected sets, so it would
// fail a row if it appeared.
const std::set<Thing> kTopMenu{Option0, Option1, Option2, Privacy, Sound};

// Within this unnamed namespace the name hides the game's own Screen, which is why later tests
// write bg::Screen for that one. The reach function starts at the top menu and presses its way to
// the screen.
struct Screen {
    const char* name;
    std::function<void(MenuScreens&)> reach;
    std::set<Thing> shown;
    bool loading;
};

TEST(MenuSituations, EachScreenShowsItsObjectsAndBackLeadsToTheTopMenu) {
    const std::vector<Screen> screens = {
        {"top menu", [](MenuScreens&) {}, kTopMenu, false},
        {"two-player choice",
         [](MenuScreens& t) { t.Option(1); },
         {Option3, Option4, Back, Privacy, Sound},
         false},
        {"setup against the computer",
         [](MenuScreens& t) { t.Option(0); },
         {Back, Play, Name1, Privacy, Sound},
         false},
        {"setup online",
         [](MenuScreens& t) { t.Option(2); },
         {Back, Play, Name1, Privacy, Sound},
         false},
        {"setup two players here",
         [](MenuScreens& t) {
             t.Option(1);
             t.Option(3);
         },
         {Back, Play, Name1, Name2, Privacy, Sound},
         false},
        {"setup join code",
         [](MenuScreens& t) {
             t.Option(1);
             t.Option(4);
         },
         {Back, Play, Name1, JoinField, Privacy, Sound},
         false},
        {"connecting",
         [](MenuScreens& t) {
             t.Option(2);
             t.Press(t.game->Menus().playButton);
         },
         {Back, Loading, Spinner, Privacy, Sound},
         true},
        {"connecting, private game with its code",
         [](MenuScreens& t) {
             t.Option(1);
             t.Option(4);
             t.Press(t.game->Menus().playButton);
             // Open connects no online service here, so the code is handed to the controller
             // directly.
             t.game->Controller().ShowJoinCode("K7PX2Q");
         },
         {Back, Loading, Spinner, JoinPanel, Privacy, Sound},
         true},
        {"connecting (the open search checks no network here)",
         [](MenuScreens& t) {
             // The same lack of network as in the last row, but the open search still goes to the
             // connecting screen.
             t.app->System().reachability = platform::Reachability::NotReachable;
             t.Option(2);
             t.Press(t.game->Menus().playButton);
         },
         {Back, Loading, Spinner, Privacy, Sound},
         true},
        {"message screen (no network for a private game)",
         [](MenuScreens& t) {
             // Set before play is pressed. The private game then shows the loading screen with a
             // message and without the spinner, and does not count as loading.
             t.app->System().reachability = platform::Reachability::NotReachable;
             t.Option(1);
             t.Option(4);
             t.Press(t.game->Menus().playButton);
         },
         {Back, Loading, Privacy, Sound},
         false},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // A new game for each row, so no choice or network state carries over from the row before.
        MenuScreens t;
        t.Open();
        screen.reach(t);
        EXPECT_EQ(t.ShownThings(), screen.shown);
        EXPECT_EQ(t.game->Menus().Loading(), screen.loading);
        EXPECT_FALSE(t.game->IsPlaying());
        // The top menu has no back button, so its row ends here.
        if (t.ThingShown(Back)) {
            t.Press(t.game->Hud().backButton);
            EXPECT_EQ(t.ShownThings(), kTopMenu);
            EXPECT_FALSE(t.game->Menus().Loading());
        }
    }
}

TEST_F(MenuScreens, OptionsSetTheGameTypeAndTheTwoPlayerChoiceLeavesItAlone) {
    Open();
    struct Case {
        std::vector<int> options;
        Game::GameType type;
        bool isLan;
    };
    // The rows run in order on one game, and the last one depends on that: the row before it
    // leaves isLan true through option 4, and options 1 and 3 do not touch it, so a two-player
    // game still reads true.
    const Case cases[] = {{{0}, Game::GameType::OnePlayer, false},
                          {{2}, Game::GameType::MultiPlayer, false},
                          {{1, 3}, Game::GameType::TwoPlayer, false},
                          {{1, 4}, Game::GameType::MultiPlayer, true},
                          // The two-player choice and back: what was chosen before stays.
                          {{2, -1, 1}, Game::GameType::MultiPlayer, false},
                          {{1, 4, -1, 1}, Game::GameType::MultiPlayer, true},
                          // isLan changes only with options 2 and 4.
                          {{1, 3, -1, 1}, Game::GameType::TwoPlayer, true}};
    for (const Case& c : cases) {
        for (int option : c.options) {
            // -1 stands for the back button.
            option < 0 ? Press(game->Hud().backButton) : Option(option);
        }
        EXPECT_EQ(game->Menus().Choice().gameOption, c.type);
        EXPECT_EQ(game->Menus().Choice().isLan, c.isLan);
        // Each row ends below the top menu, so this press also brings the game to where the next
        // row starts.
        Press(game->Hud().backButton);
        EXPECT_EQ(game->Menus().Choice().gameOption, c.type) << "back changes nothing";
    }
}

// Each option's caption, in the device's language, is a button for the same option.
TEST_F(MenuScreens, ACaptionChoosesItsOption) {
    Open("de_DE");
    EXPECT_TRUE(app->FindShownText("Backgammon").has_value()) << "the title";
    const struct {
        std::vector<int> path;  // options pressed on the way, then the caption's
        const char* caption;
        bg::Screen reached;
    } cases[] = {{{0}, "Gegen den Computer", bg::Screen::SetupComputer},
                 {{1}, "Zwei Spieler", bg::Screen::TwoPlayerChoice},
                 {{2}, "Online", bg::Screen::SetupOnline},
                 {{1, 3}, "Auf diesem Gerät", bg::Screen::SetupTwoHere},
                 {{1, 4}, "Privates Spiel", bg::Screen::SetupJoinCode}};
    for (const auto& c : cases) {
        // Stops one short of the end, since the caption stands for the last option. For {1, 3} it
        // presses option 1 and leaves 3 to the caption; for {0} it presses nothing.
        for (std::size_t k = 0; k + 1 < c.path.size(); ++k) {
            Option(c.path[k]);
        }
        app->Step();  // draws what the options show
        const auto shown = app->FindShownText(c.caption);
        ASSERT_TRUE(shown.has_value()) << c.caption;
        // The text found is a node of its own; the tap goes to its parent.
        ASSERT_TRUE(app->TapObject(*shown->node->Parent())) << c.caption;
        EXPECT_EQ(game->Menus().Shown(), c.reached) << c.caption;
        app->Step();
        // Fails only when the title is found on a screen other than the two-player choice, which
        // is a menu too and may keep it.
        EXPECT_FALSE(app->FindShownText("Backgammon").has_value() &&
                     c.reached != bg::Screen::TwoPlayerChoice)
            << "the title stays on the menus only";
        // Goes back as often as needed, so the loop does not rely on how deep the screen lies.
        while (game->Menus().Shown() != bg::Screen::Menu) {
            Press(game->Hud().backButton);
        }
    }
}

TEST_F(MenuScreens, APrivateGameWithoutNetworkShowsTheLocalisedMessage) {
    Open("it_IT");
    app->System().reachability = platform::Reachability::NotReachable;
    Option(1);
    Option(4);
    Press(game->Menus().playButton);
    EXPECT_EQ(game->Menus().messageLabel->text, "Nessuna connessione a Internet");
    EXPECT_FALSE(game->Menus().Loading());
    EXPECT_TRUE(Shown(game->Menus().loadingScreen));
    EXPECT_FALSE(Shown(game->Menus().loadingSprite));
    // Retry tries again: the message again while there is no network, the spinner once
    // there is.
    engine::SceneObject* retry = game->Menus().retryButton;
    ASSERT_TRUE(Shown(retry));
    EXPECT_EQ(retry->Child(0)->GetComponent<engine::Label>()->text, "Riprova");
    Press(retry);
    EXPECT_EQ(game->Menus().Shown(), bg::Screen::Message);
    // The network comes back while the message is on the screen; the next press of retry has to
    // notice it.
    app->System().reachability = platform::Reachability::ReachableViaLocalArea;
    Press(retry);
    EXPECT_EQ(game->Menus().Shown(), bg::Screen::Connecting);
    EXPECT_TRUE(Shown(game->Menus().loadingSprite));
    EXPECT_FALSE(Shown(retry));
    app->System().reachability = platform::Reachability::NotReachable;
    // Back leads out; the next attempt shows the spinner again.
    Press(game->Hud().backButton);
    app->System().reachability = platform::Reachability::ReachableViaLocalArea;
    Option(1);
    Option(4);
    Press(game->Menus().playButton);
    // The earlier message must not leave the spinner hidden for a new attempt.
    EXPECT_TRUE(Shown(game->Menus().loadingSprite));
    EXPECT_TRUE(game->Menus().Loading());
}

TEST_F(MenuScreens, TheJoinCodeIsPassedOnTrimmedAndAnEmptyFieldPassesNothing) {
    // The plain Open has no network behind it; this one lets the online calls start without a
    // server.
    OpenWithUnreachableService();
    struct Case {
        std::string typed;
        std::string passed;
    };
    // The empty field comes second, so a code kept from the first attempt would show up as a
    // failure. The first loses two spaces in front and one behind.
    for (const Case& c : {Case{"  K7PX2Q ", "K7PX2Q"}, Case{"", ""}}) {
        Option(1);
        Option(4);
        game->Menus().joinCodeInputText->SetText(c.typed);
        Press(game->Menus().playButton);
        EXPECT_TRUE(networkManager->isLan);
        EXPECT_EQ(networkManager->code, c.passed);
        EXPECT_TRUE(game->Menus().Loading());
        // Back to the top menu, where the next round and the open search below begin.
        Press(game->Hud().backButton);
    }
    // The open search passes no code whatever the hidden field holds.
    Option(2);
    Press(game->Menus().playButton);
    EXPECT_FALSE(networkManager->isLan);
    EXPECT_EQ(networkManager->code, "");
}

TEST_F(MenuScreens, TheOpeningHidesTheMenuAndTheFirstRollComesAfterTwoPointSevenSeconds) {
    Open();
    Option(0);
    Press(game->Menus().playButton);  // no ad ready: the match starts in this frame
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_FALSE(game->BoardScene().Layout().back2Menu);
    EXPECT_TRUE(game->Match().firstRoll);
    EXPECT_EQ(ShownThings(), std::set<Thing>{});
    // 1.2 s + 15 x 1/30 s + 1 s = 162 frames of 1/60 s.
    app->Step(161);
    EXPECT_FALSE(game->BoardScene().cupAndDice.Staging().cupOn)
        << "the first roll must not start early";
    app->Step(1);
    EXPECT_TRUE(game->BoardScene().cupAndDice.Staging().cupOn);
    EXPECT_TRUE(game->Match().boardRep.player1Turn);
}

TEST_F(MenuScreens, TheOpeningOpensTheLidAndMovesTheCameraToViewZero) {
    Open();
    Option(0);
    Press(game->Menus().playButton);
    // By now the lid and the camera have come to rest, though the first roll is still to come.
    app->StepSeconds(2.0f);
    // Compared as rotations and not as angles, because the same position can be written with
    // different Euler angles or with a quaternion of opposite sign.
    EXPECT_TRUE(
        SameRotation(game->Views().camera.boxLid->transform.localRotation, {270.0f, 0.0f, 0.0f}));
    const engine::Vec3 camera = game->Views().camera.mainCam->transform.Position();
    EXPECT_NEAR(camera.x, 0.0f, 1e-4f);
    EXPECT_NEAR(camera.y, game->Views().camera.playCamPos[0].y, 1e-4f);
    EXPECT_NEAR(camera.z, -0.176f, 1e-4f);
    EXPECT_EQ(game->Views().camera.ViewOption(), 0);
}

TEST_F(MenuScreens, TheLidSwingsUpThroughTheVerticalNeverThroughTheBoard) {
    Open();
    Option(0);
    Press(game->Menus().playButton);
    // The lid goes from 90 degrees to 270, which is half a turn either way round. The end position
    // alone cannot tell the two ways apart, but the middle can: 180 on the right way, 0 on the way
    // through the board.
    app->StepSeconds(1.0f);  // half way: the lid stands upright
    EXPECT_TRUE(
        SameRotation(game->Views().camera.boxLid->transform.localRotation, {180.0f, 0.0f, 0.0f}));
}

TEST_F(MenuScreens, TheViewButtonBringsTheButtonsBackAfterThreeQuarterSeconds) {
    Open();
    PlayUntilGameButtons();
    Press(game->Hud().viewButton);
    EXPECT_EQ(game->Views().camera.ViewOption(), 1);
    EXPECT_FALSE(Shown(game->Hud().backButton));
    EXPECT_FALSE(Shown(game->Hud().viewButton));
    // Three quarters of a second are 45 frames: after 44 the buttons are still hidden, and one
    // more shows them.
    app->Step(44);
    EXPECT_FALSE(Shown(game->Hud().viewButton));
    app->Step(1);
    EXPECT_TRUE(Shown(game->Hud().backButton));
    EXPECT_TRUE(Shown(game->Hud().viewButton));
    const engine::Vec3 camera = game->Views().camera.mainCam->transform.Position();
    EXPECT_NEAR(camera.y, game->Views().camera.playCamPos[1].y, 1e-4f);
}

TEST_F(MenuScreens, BackReturnsToTheMenuAfterThreeAndAHalfSeconds) {
    Open();
    PlayUntilGameButtons();
    Press(game->Hud().backButton);
    // The match still counts as being played during the return; only back2Menu and the finished
    // state tell that it is over.
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_TRUE(game->BoardScene().Layout().back2Menu);
    EXPECT_TRUE(game->Controller().IsGameFinished());
    EXPECT_EQ(ShownThings(), std::set<Thing>{});
    // 3.5 seconds are 210 frames, so the menu must be absent after 209 and there after one more.
    app->Step(209);
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_FALSE(Shown(game->Menus().optionButtons[0]));
    app->Step(1);  // 3.5 s: no ad ready, so the top menu at once
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(ShownThings(), kTopMenu);
    EXPECT_FALSE(Shown(game->BoardScene().cupAndDice.cup));
    EXPECT_FALSE(Shown(game->BoardScene().Layout().checkersWhite[0]));
    EXPECT_TRUE(
        SameRotation(game->Views().camera.boxLid->transform.localRotation, {90.0f, 0.0f, 0.0f}));
}

TEST_F(MenuScreens, LeavingDuringTheOpeningStopsTheFirstRollAndReturnsOnce) {
    Open();
    Option(0);
    Press(game->Menus().playButton);
    app->Step(30);
    // The opening hides the back button, so the controller is called directly.
    game->Controller().BackButtonPressed();  // as when the app is sent to the background
    app->Step(30);
    game->Controller().BackButtonPressed();  // again, during the return: one return is enough
    // The abandoned roll was due at frame 162. With the 60 frames already run these make 300, so a
    // sequence left running would have had time to reach it.
    app->StepSeconds(4.0f);
    EXPECT_FALSE(game->BoardScene().cupAndDice.Staging().cupOn) << "no roll of the abandoned match";
    // The cup alone would not show a sequence that is still waiting, so the sequences are asked
    // for as well.
    EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game));
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(ShownThings(), kTopMenu);
}

TEST_F(MenuScreens, TheMenuCameraOrbitsAndTheSpinnerTurnsWhileNoMatchIsOn) {
    Open();
    const engine::Vec3 before = game->Views().camera.mainCam->transform.Position();
    app->StepSeconds(1.0f);
    const engine::Vec3 after = game->Views().camera.mainCam->transform.Position();
    // -8.5 degrees about the up axis through (0.115, 0, 0).
    const engine::Vec3 centre(0.115f, 0.0f, 0.0f);
    // The angle about the up axis comes from x and z, measured from the centre of the orbit; the
    // height plays no part and is checked separately.
    const float angle = glm::degrees(std::atan2(after.x - centre.x, after.z - centre.z) -
                                     std::atan2(before.x - centre.x, before.z - centre.z));
    EXPECT_NEAR(angle, -8.5f, 0.05f);
    EXPECT_NEAR(after.y, before.y, 1e-5f);

    // The connecting screen is the one with the spinner, and the open search reaches it without a
    // network.
    Option(2);
    Press(game->Menus().playButton);
    std::vector<std::string> frames;
    for (int i = 0; i < 100; ++i) {
        app->Step();
        const std::string& picture = game->Menus().loadingSprite->picture;
        // Keeps a picture only when it differs from the last one, so the list holds the order of
        // the pictures whatever number of frames each one stays.
        if (frames.empty() || frames.back() != picture) {
            frames.push_back(picture);
        }
    }
    const std::vector<std::string> cycle = {"spinner-0", "spinner-1", "spinner-2", "spinner-3",
                                            "spinner-4", "spinner-5", "spinner-6", "spinner-0"};
    // Has to stop the test here if the list is too short, because resize would fill it up with
    // empty strings. Eight entries are needed: the seven pictures and the first again, which
    // proves that the cycle closes.
    ASSERT_GE(frames.size(), cycle.size());
    frames.resize(cycle.size());
    EXPECT_EQ(frames, cycle);
}

}  // namespace
}  // namespace bg
