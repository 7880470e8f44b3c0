// Scene objects: lifecycle calls, hidden parents, templates and copies, destroying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace bg::engine {
namespace {

// Probes write each lifecycle call they receive into this shared list under their own tag, and the
// tests compare the list after loading, hiding, copying or destroying objects. The fixture empties
// it before each test, and tests clear it again midway to look at one step alone. Other tests here
// follow the data rather than the calls: what a copy shares with its template, where its
// references point, and where an object stands after it gets a new parent.
std::vector<std::string> calls;

// Deriving from CopyableComponent lets Instantiate copy a probe, and the tag goes with it: a copy
// of the probe tagged t logs t.Awake.
struct Probe : CopyableComponent<Probe> {
    std::string tag = "probe";
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update(float) override { calls.push_back(tag + ".Update"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    platform::HeadlessApp app;
    Scene& scene = app.GetScene();
    void SetUp() override { calls.clear(); }
    Probe& AddProbe(SceneObject& object, std::string tag) {
        auto& probe = object.AddComponent<Probe>();
        // The tag is set only once AddComponent has returned, so calls made inside AddComponent
        // are logged under the default, probe.
        probe.tag = std::move(tag);
        return probe;
    }
};

TEST_F(SceneTest, LifecycleRunsAwakeEnableLoadedStartThenUpdates) {
    SceneObject& a = scene.CreateObject("a");
    AddProbe(a, "a");
    SceneObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    AddProbe(hidden, "h");
    scene.sceneLoaded.Subscribe([] { calls.push_back("loaded"); });
    EXPECT_TRUE(calls.empty());  // nothing runs before the scene is loaded
    app.Step(2);
    // The hidden object gets its Awake with the others, but OnEnable and Start wait until it is
    // shown. All Awakes come before the first OnEnable, and Start waits for the loaded event.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "h.Awake", "a.OnEnable", "loaded",
                                               "a.Start", "a.Update", "a.Update"}));
    calls.clear();
    hidden.SetActive(true);
    app.Step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"h.OnEnable", "h.Start", "a.Update", "h.Update"}));
}

TEST_F(SceneTest, HidingAParentHidesItsChildrenAndCallsTheirDisable) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    SceneObject& grandchild = scene.CreateObject("grandchild", &child);
    AddProbe(grandchild, "g");
    app.Step(1);
    calls.clear();

    parent.SetActive(false);
    EXPECT_FALSE(grandchild.IsShown());
    // ActiveSelf tells only the object's own switch, while IsShown also depends on every parent
    // above it.
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"g.OnDisable"}));
    app.Step(1);
    EXPECT_EQ(calls.size(), 1u);  // no Update while hidden

    child.SetActive(false);  // still hidden: nothing new
    parent.SetActive(true);
    // The child's own switch is off now, so showing the parent alone must not enable the
    // grandchild. Only when the child is switched on too does OnEnable follow.
    EXPECT_EQ(calls.size(), 1u);
    child.SetActive(true);
    EXPECT_EQ(calls.back(), "g.OnEnable");
    EXPECT_TRUE(grandchild.IsShown());
}

TEST_F(SceneTest, ObjectsCreatedAfterTheLoadFollowTheirParentsVisibility) {
    SceneObject& parent = scene.CreateObject("parent");
    app.Step(1);
    SceneObject& late = scene.CreateObject("late", &parent);
    AddProbe(late, "l");
    app.Step(1);
    parent.SetActive(false);
    app.Step(1);
    parent.SetActive(true);
    // The parent is shown again by now, so this hides the object by its own switch and accounts
    // for the last OnDisable in the list.
    late.SetActive(false);
    app.Step(1);
    // Added after the load: Awake and OnEnable run inside AddComponent (before the tag is set).
    EXPECT_EQ(calls,
              (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "l.Start", "l.Update",
                                        "l.OnDisable", "l.OnEnable", "l.OnDisable"}));
}

TEST_F(SceneTest, DisablingAComponentStopsItsUpdates) {
    SceneObject& object = scene.CreateObject("object");
    Probe& probe = AddProbe(object, "p");
    app.Step(1);
    calls.clear();
    probe.SetEnabled(false);
    app.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(SceneTest, TemplatesAreNeverShownAndTheirCopiesAreIndependent) {
    auto mesh = std::make_shared<Mesh>();
    // Two opposite corners are enough for the bounds: 1 x 0.2 x 1 units. Scaled by 0.04, 1 and
    // 0.04, the width becomes 0.04 and the height stays 0.2, as checked below.
    mesh->vertices = {{{-0.5f, -0.1f, -0.5f}}, {{0.5f, 0.1f, 0.5f}}};
    mesh->ComputeBounds();
    SceneObject& prefab = scene.CreateTemplate("marker");
    prefab.transform.localScale = {0.04f, 1.0f, 0.04f};
    prefab.AddComponent<MeshRenderer>(mesh, std::vector<Material>{{"m", {1, 0, 0, 1}}});
    AddProbe(prefab, "t");
    AddProbe(scene.CreateObject("part", &prefab), "part");
    app.Step(2);
    EXPECT_TRUE(calls.empty());  // a template's components get no calls
    EXPECT_FALSE(prefab.IsShown());
    EXPECT_TRUE(app.ShownMeshes().empty());
    // The rendered bounding box of a template still measures.
    const Bounds bounds = prefab.GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_NEAR(bounds.Size().x, 0.04f, 1e-6f);
    EXPECT_NEAR(bounds.Size().y, 0.2f, 1e-6f);

    SceneObject& copy = scene.Instantiate(prefab, {1.0f, 2.0f, 3.0f}, Quat(1, 0, 0, 0));
    // Instantiate itself wakes the whole copied tree and then enables it, parent before child.
    // Start is not among these calls.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"t.Awake", "part.Awake", "t.OnEnable", "part.OnEnable"}));
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_TRUE(copy.IsShown());
    EXPECT_EQ(copy.transform.Position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy.transform.localScale, prefab.transform.localScale);
    ASSERT_EQ(copy.Children().size(), 1u);
    EXPECT_EQ(copy.Child(0)->Name(), "part");
    // Recolouring the copy must leave the template red, so the material list may not be shared
    // between them.
    copy.GetComponent<MeshRenderer>()->materials[0].color = {0, 0, 1, 1};
    EXPECT_EQ(prefab.GetComponent<MeshRenderer>()->materials[0].color, Color(1, 0, 0, 1));
    app.Step(1);
    // The part has no renderer and the template is never drawn, which leaves the copy as the one
    // mesh shown.
    EXPECT_EQ(app.ShownMeshes(), (std::vector<const SceneObject*>{&copy}));
}

TEST_F(SceneTest, DestroyedObjectsGetNoFurtherCallsAndLeaveTheScene) {
    SceneObject& prefab = scene.CreateTemplate("marker");
    AddProbe(prefab, "m");
    SceneObject& parent = scene.CreateObject("parent");
    app.Step(1);
    SceneObject& copy = scene.Instantiate(prefab, &parent);
    app.Step(1);
    calls.clear();
    // Taken while the copy still exists, so the count must be exactly one lower afterwards.
    const std::size_t before = scene.ObjectCount();
    scene.Destroy(copy);
    EXPECT_EQ(calls, (std::vector<std::string>{"m.OnDisable", "m.OnDestroy"}));
    // Both calls and the removal from the parent happen within Destroy, before the next frame.
    EXPECT_TRUE(parent.Children().empty());
    app.Step(2);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(scene.ObjectCount(), before - 1);
    EXPECT_EQ(scene.Find("parent"), &parent);
}

TEST_F(SceneTest, CopiesPointTheirReferencesIntoTheCopiedTree) {
    SceneObject& outside = scene.CreateUiNode("outside");
    Label& outsideLabel = outside.AddComponent<Label>("elsewhere");
    SceneObject& prefab = scene.CreateTemplate("field");
    prefab.AddComponent<RectTransform>();
    SceneObject& text = scene.CreateUiNode("text", &prefab);
    Label& textLabel = text.AddComponent<Label>();
    auto& field = prefab.AddComponent<InputField>();
    // One reference points inside the template and one outside it. The first must be redirected to
    // the matching label in the copy, or typing into the copy would change the template's text.
    field.textComponent = &textLabel;
    field.placeholder = &outsideLabel;
    app.Step(1);

    SceneObject& copy = scene.Instantiate(prefab);
    auto* copiedField = copy.GetComponent<InputField>();
    ASSERT_NE(copiedField, nullptr);
    EXPECT_EQ(copiedField->textComponent, copy.Child(0)->GetLabel());
    EXPECT_EQ(copiedField->placeholder, &outsideLabel);  // outside the template: kept
    copiedField->SetText("abc");
    // SetText writes through textComponent, so the text landing in the copy's label, with the
    // template's still empty, shows that the redirected pointer is the one in use.
    EXPECT_EQ(copy.Child(0)->GetLabel()->text, "abc");
    EXPECT_EQ(textLabel.text, "");
}

TEST_F(SceneTest, ComponentsThatCannotBeCopiedRefuseTheCopy) {
    // It derives from Component directly and not from CopyableComponent, so it has no way to be
    // copied and Instantiate must throw.
    struct Unique : Component {};
    SceneObject& prefab = scene.CreateTemplate("unique");
    prefab.AddComponent<Unique>();
    EXPECT_THROW(scene.Instantiate(prefab), std::logic_error);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlace) {
    SceneObject& a = scene.CreateObject("a");
    a.transform.localPosition = {1.0f, 0.0f, 0.0f};
    a.transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    SceneObject& b = scene.CreateObject("b");
    b.transform.localPosition = {1.0f, 0.0f, 1.0f};
    b.SetParent(&a);
    // The place in the world stays while the local one changes: a is turned by 90 degrees, so the
    // offset (0, 0, 1) from a to b becomes (-1, 0, 0) in a's own axes.
    EXPECT_NEAR(glm::distance(b.transform.Position(), Vec3(1.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
    a.transform.RotateAround({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 90.0f);
    // A quarter turn about y takes +x to -z, so (1, 0, 0) swings round the origin to (0, 0, -1).
    // The object turns along with it, from 90 to 180 degrees.
    EXPECT_NEAR(glm::distance(a.transform.Position(), Vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(a.transform.EulerAngles().y, 180.0f, 1e-3f);
}

}  // namespace
}  // namespace bg::engine
