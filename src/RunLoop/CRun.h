// The run header of the frame being played: object slots, the list of the
// frame's object definitions, window and level geometry with the activity
// and kill zones, the loop clock, the exit request, and the players' input,
// the random generator and the expression evaluator, each its own class the
// run owns. The state machine makes one per frame start, calls initRunLoop,
// then doRunLoop once per tick, and killRunLoop when the frame ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Events/CPosOnLoop.h"
#include "Objects/ObjectRef.h"
#include "RunLoop/CPlayerInput.h"
#include "RunLoop/RandomGenerator.h"
#include "Services/SlotMarks.h"

class CDemoRecord;
class CEvent;
class CEventProgram;
class CExpressionEvaluator;
class CExtStorage;
class CExtension;
class CFontInfo;
class CForEach;
class CObjInfo;
class CObject;
class CRect;
class CRunApp;
class CRunExtension;
class CRunFrame;
class CRunCollisions;
class TimerEvents;

class CRun {
public:
    // Exit codes, the values of rhQuit.
    static constexpr int LOOPEXIT_NEXTLEVEL = 1;
    static constexpr int LOOPEXIT_PREVLEVEL = 2;
    static constexpr int LOOPEXIT_GOTOLEVEL = 3;
    static constexpr int LOOPEXIT_NEWGAME = 4;
    static constexpr int LOOPEXIT_PAUSEGAME = 5;
    static constexpr int LOOPEXIT_SAVEAPPLICATION = 6;
    static constexpr int LOOPEXIT_LOADAPPLICATION = 7;
    static constexpr int LOOPEXIT_SAVEFRAME = 8;
    static constexpr int LOOPEXIT_LOADFRAME = 9;
    static constexpr int LOOPEXIT_ENDGAME = -2;
    static constexpr int LOOPEXIT_QUIT = 100;
    static constexpr int LOOPEXIT_RESTART = 101;

    static constexpr int GAMEFLAGS_VBLINDEP = 2;
    static constexpr int GAMEFLAGS_LIMITEDSCROLL = 4;
    static constexpr int GAMEFLAGS_FIRSTLOOPFADEIN = 16;
    static constexpr int GAMEFLAGS_LOADONCALL = 32;
    static constexpr int GAMEFLAGS_REALGAME = 64;
    static constexpr int GAMEFLAGS_PLAY = 128;
    static constexpr int GAMEFLAGS_INITIALISING = 512;

    static constexpr int RH3SCROLLING_SCROLL = 1;
    static constexpr int RH3SCROLLING_REDRAWLAYERS = 2;
    static constexpr int RH3SCROLLING_REDRAWALL = 4;
    static constexpr int RH3SCROLLING_REDRAWTOTALCOLMASK = 8;

    static constexpr int COLMASK_XMARGIN = 64;
    static constexpr int COLMASK_YMARGIN = 16;
    static constexpr int GAME_XBORDER = 480;
    static constexpr int GAME_YBORDER = 300;
    // Level size standing for an unbounded (-1) virtual edge; it leaves room
    // for the kill zone's margin within 32 bits.
    static constexpr int UNBOUNDED_LEVEL = 0x7FFFF000;
    // Creation position meaning: the level object's own position.
    static constexpr int INTBAD = 0x7FFFFFFF;
    static constexpr int MAX_PLAYERS = CPlayerInput::MAX_PLAYERS;

    CRun(CRunApp* app, CRunFrame* frame);
    ~CRun();
    CRun(const CRun&) = delete;
    CRun& operator=(const CRun&) = delete;

    // Frame set-up and tear-down. killRunLoop answers the exit code in its
    // low 16 bits (codes above 100 become -2) and rhQuitParam in its high 16.
    void initRunLoop(bool bFade);
    int killRunLoop(int quit, bool bLeaveSamples);
    void allocRunHeader();
    int prepareFrame();
    void initAsmLoop();
    void f_InitLoop();
    void freeRunHeader();
    // The level's new size (CRunLevel.cpp).
    void updateFrameDimensions(int width, int height);

    // One tick of the frame: 0 while it goes on, else the code that ends it.
    int doRunLoop();
    // One game loop: the exit code requested during it, 0 for none.
    int f_GameLoop();
    void pause();
    void resume();

    // Draws from the run's generator (RandomGenerator.h).
    int random(int n) { return randomGenerator.random(n); }
    int get_Direction(int dirMask) { return randomGenerator.get_Direction(dirMask); }
    // The direction 0 to 31 of (dx, dy), y growing downward.
    static int get_DirFromPente(int dx, int dy);
    int getDir(CObject* object) const;

    void eoglList_addObject(CExtension* object);
    void eoglList_call();
    void modif_ChangedObjects();
    void f_StopSamples();

    // Playfield (CRunPlayfield.cpp): the layers, the level's background and
    // backdrops, and the backdrops pasted at run time. Layer indices outside
    // the frame's layers do nothing; positions are level pixels.
    void drawLevel();
    void resetFrameLayers(int nLayer, bool bDeleteFrame);
    void y_InitLevel();
    void y_KillLevel(bool bLeaveSamples);
    void hideShowLayers();
    void showLayer(int nLayer);
    void hideLayer(int nLayer);
    // The image's hot spot goes at (x, y); obstacle type 0 none, 1 solid,
    // 2 platform, 3 ladder.
    void addBackdrop(class CImage* image, int x, int y, int nLayer, int obstacleType);
    // The object's current image, unrotated, where and as transparent as
    // the object is, on its layer.
    void activeToBackdrop(CObject* object, int obstacleType);
    void deleteBackdropAt(int nLayer, int x, int y, bool fine);
    void deleteAllBackdrop2(int nLayer);
    // Pixel (x, y) of the object's current image as 0x00BBGGRR; 0 without.
    int getRGBAt(CObject* object, int x, int y);
    // The layer of that index, null outside the frame's layers.
    class CLayer* layerAt(int nLayer) const;
    // A pasted backdrop with its wrap copies; with setOpacity each gets it.
    void pasteImage(class CImage* image, int x, int y, int nLayer, int obstacleType, double opacity,
                    bool setOpacity);

    // Pointer and focus (CRunInput.cpp).
    void captureMouse();
    void freeMouse();
    void setCursorCount(int count);
    void showMouse();
    void hideMouse();
    bool isMouseOn() const;
    // To every sub-application object, in slot order.
    void sendKey(int key, bool down);
    // The child applications whose shown box holds the host display point.
    void subApplicationsAt(int x, int y, std::vector<CRunApp*>& out);
    // To every extension object, in slot order.
    void click();
    void doubleClick();
    void setFocus();
    // The application's extension storage, which lives for the whole run:
    // addStorage keeps the first record of an id (and sets its id),
    // getStorage answers it or null, delStorage removes the records of an id.
    void addStorage(std::unique_ptr<CExtStorage> record, int id);
    CExtStorage* getStorage(int id);
    void delStorage(int id);
    // A player's lives become lives: when they run out, the no-more-lives
    // event is pushed; the player's lives objects show the new value.
    void actPla_FinishLives(int player, int lives);

    // Object life (CRunObjects.cpp): objects are made only by
    // f_CreateObject and end only in f_KillObject, at the loop's destroy
    // step or at frame end.
    void createFrameObjects();
    // The new object's slot, or -1 when nothing was made. x and y INTBAD,
    // layer -1: the level object's; slot -1: the first free one.
    int f_CreateObject(int hfii, int oi, int x, int y, int dir, int flags, int layer, int slot);
    void oi_Insert(CObject* object);
    void oi_Delete(CObject* object);
    void f_KillObject(int slot, bool fast);
    // Starts the shots still waiting for shooter.
    void killShootPtr(CObject* shooter);
    // Asks for the object's destruction at the loop's destroy step.
    void destroy_Add(int slot);
    void destroy_List();
    void killFrameObjects();
    void init_Disappear(CObject* object);
    // The first object in slot order made from level object hlo.
    CObject* find_HeaderObject(int hlo) const;
    static void objectShow(CObject* object);
    static void objectHide(CObject* object);
    static void setXPosition(CObject* object, int x);
    static void setYPosition(CObject* object, int y);
    // Text colour (0xRRGGBB) and font of texts, scores, lives and counters;
    // other kinds answer 0 and a default description and ignore changes.
    static int getObjectTextColor(CObject* object);
    static void setObjectTextColor(CObject* object, int rgb);
    static CFontInfo getObjectFont(CObject* object);
    // rect may be null: the box stays.
    static void setObjectFont(CObject* object, const CFontInfo& font, const CRect* rect);
    // The score or lives objects of player (0 to 3) show value; every
    // object of the kind is redrawn.
    void update_PlayerObjects(int player, int kind, int value);
    // Shows paragraph txtNumber of a text of definition oi at the place of
    // the event's create parameter: the text standing exactly there, or a
    // new one on the last layer. The text's slot, or -1.
    int txtDisplay(CEvent* evt, int oi, int txtNumber);
    // The same for the event's definition, or for every definition of its
    // qualifier (answering -1).
    int txtDoDisplay(CEvent* evt, int txtNumber);
    // Chain values with bit 31 set end an instance chain.
    static constexpr int CHAIN_END = static_cast<int>(0x80000000u);
    // The object in each occupied slot of rhObjectList.
    std::vector<std::unique_ptr<CObject>> ownedObjects;
    // Set when an object's movement was replaced during the step in
    // progress; the movement that called out finds it after the call.
    bool bMoveChanged = false;
    // Set by a movement before it moves, cleared by a step that ran to its
    // end.
    int rhVBLObjet = 0;
    // Global objects (CRunGlobals.cpp): stored at the frame's end, given
    // back to the next frame's objects of the same name and kind.
    void saveGlobalObjectsData();
    void loadGlobalObjectsData();
    void doScroll();

    // Scrolling (CRunScroll.cpp). A request waits for the loop's doScroll;
    // flags bit 0 scrolls horizontally, bit 1 vertically.
    void setDisplay(int x, int y, int nLayer, int flags);
    void scrollLayers();
    // Moves the window; background objects are not redisplayed.
    void updateWindowPos(int nx, int ny);
    void f_UpdateWindowPos(int nx, int ny);
    void updateActivityZone();

    // Collisions, answered by the run's CRunCollisions. Boxes are in level
    // pixels, right and bottom exclusive; layer -1 means every layer.
    static constexpr int BORDER_LEFT = 1;
    static constexpr int BORDER_RIGHT = 2;
    static constexpr int BORDER_TOP = 4;
    static constexpr int BORDER_BOTTOM = 8;
    static constexpr int BORDER_ALL = 15;
    // Side sets holding both opposite sides report nothing.
    static constexpr std::array<int, 16> Table_InOut{0, 1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0, 0, 0};
    static constexpr int CM_TEST_OBSTACLE = 0;
    static constexpr int CM_TEST_PLATFORM = 1;
    // True when the object's movement was replaced while the events ran.
    bool newHandle_Collisions(CObject* object);
    // The sides a box crosses (CRunLevel.cpp).
    int quadran_In(int x1, int y1, int x2, int y2) const;
    int quadran_Out(int x1, int y1, int x2, int y2) const;
    bool colMask_TestObject_IXY(CObject* object, int image, double angle, double scaleX, double scaleY, int x,
                                int y, int footBand, int testType);
    bool colMask_Test_XY(int x, int y, int nLayer, int testType);
    bool colMask_Test_Rect(int x, int y, int w, int h, int nLayer, int testType);
    // Null when the object overlaps nothing; pairs (partner handle, list
    // index) restrict the search, null searches every object.
    std::unique_ptr<std::vector<CObject*>> objectAllCol_IXY(CObject* object, int image, double angle,
                                                            double scaleX, double scaleY, int x, int y,
                                                            const std::vector<std::pair<int, int>>* pairs);
    // In its layer's plane coordinates.
    const class CRect* y_GetLadderAt(int nLayer, int x, int y);
    bool getMouseOnObjectsEDX(int oiList, bool negate);
    CObject* getObjectAtXY(int x, int y);

    // Links.
    CRunApp* rhApp;
    CRunFrame* rhFrame;
    CEventProgram* rhEvtProg = nullptr;

    // Objects and definitions. An empty slot holds null; slots do not own
    // the objects.
    std::vector<CObject*> rhObjectList;
    // The slots of the objects whose display must be brought up to date
    // (CRCom::rcChanged is set).
    SlotMarks rhDisplayChanged;
    int rhMaxObjects = 0;
    // No free slot lies below it (a lower bound kept by creation and kill).
    int rhFreeSlotHint = 0;
    // Shots still waiting for their shooter.
    int rhWaitingShots = 0;
    int rhNObjects = 0;
    // The collision grid over the objects and the pass that searches it;
    // the collision entry points above answer through it.
    std::unique_ptr<CRunCollisions> collisions;
    // Counts insertions into the definitions' chains.
    uint64_t rhChainCount = 0;
    std::vector<std::unique_ptr<CObjInfo>> rhOiList;
    int rhMaxOI = 0;
    std::vector<int32_t> rhDestroyList;
    int rhDestroyPos = 0;
    int rh2CreationCount = 0;
    int rh4ObjectCurCreate = 0;
    int rh4ObjectAddCreate = 0;
    // The question waiting for its answer; none otherwise.
    ObjectRef questionObjectOn;
    // Null until an extension asks for its end-of-loop call. By slot and
    // creation id: one that asks again from its callback may be killed
    // before the next loop's calls.
    std::unique_ptr<std::vector<ObjectRef>> eoglList;

    // Window, level and zones, in level pixels.
    int rhWindowX = 0;
    int rhWindowY = 0;
    int rhLevelSx = 0;
    int rhLevelSy = 0;
    int rh3WindowSx = 0;
    int rh3WindowSy = 0;
    int rh3XMinimum = 0;
    int rh3XMaximum = 0;
    int rh3YMinimum = 0;
    int rh3YMaximum = 0;
    int rh3XMinimumKill = 0;
    int rh3XMaximumKill = 0;
    int rh3YMinimumKill = 0;
    int rh3YMaximumKill = 0;
    int rh3DisplayX = 0;
    int rh3DisplayY = 0;
    int rh3Scrolling = 0;
    int rh4WindowDeltaX = 0;
    int rh4WindowDeltaY = 0;

    // Clock and stamps.
    int rhTimer = 0;
    int64_t rhTimerOld = 0;
    int rhTimerDelta = 0;
    int rhLoopCount = 0;
    double rh4MvtTimerCoef = 0;
    int rh4EventCount = 0;
    int rh3CollisionCount = 0;
    // Scratch of one path movement's step: the loop's budget left, the
    // budget of the sub-step and its 16.16 distance.
    int rhMT_VBLCount = 0;
    int rhMT_VBLStep = 0;
    int rhMT_MoveStep = 0;
    int rh4TimeOut = 0;
    int nLoopGC = 0;

    // Exit and pause.
    int rhQuit = 0;
    int rhQuitParam = 0;
    int rhQuitBis = 0;
    int rh2PauseCompteur = 0;
    int64_t rh2PauseTimer = 0;
    int rh4PauseKey = 0;

    int rhGameFlags = 0;

    // The players' input bits and the pointer.
    CPlayerInput playerInput{*this};

    // The seed rh3Graine and the draws of the frame.
    RandomGenerator randomGenerator;

    // Recorded input playback (CDemoRecord): off at every frame start.
    int rh4DemoMode = 0;
    std::unique_ptr<CDemoRecord> rh4Demo;
    // The playback while it plays, else null (CRunInput.cpp).
    CDemoRecord* playingDemo() const;

    // The expression evaluator and its stacks; every token is handed this
    // run.
    std::unique_ptr<CExpressionEvaluator> evaluator;

    // The name of the fast loop being run; nothing in this program runs one.
    std::u16string rh4CurrentFastLoop;
    // Fast loops named by a constant, made by the event program's assembly.
    std::vector<CPosOnLoop> rh4PosOnLoop;
    // The chain of for-each lists, emptied at every frame start; the list
    // being run and its partner.
    std::unique_ptr<CForEach> rh4ForEachs;
    CForEach* rh4CurrentForEach = nullptr;
    CForEach* rh4CurrentForEach2 = nullptr;

    std::unique_ptr<TimerEvents> rh4TimerEvents;

    // Physics hooks (CRunPhysics.cpp): every one is guarded by
    // rh4PhysicsObject, which nothing in this program sets. Physics
    // extensions are known by their definition's identifier, physics
    // movements by their plug-in module's name (ignoring case).
    // Four characters, the first in the low byte.
    static constexpr int BASEIDENTIFIER = 0x73426850; // "PhBs"
    static constexpr int FANIDENTIFIER = 0x6e466850; // "PhFn"
    static constexpr int TREADMILLIDENTIFIER = 0x6d546850; // "PhTm"
    static constexpr int PARTICULESIDENTIFIER = 0x74506850; // "PhPt"
    static constexpr int ROPEANDCHAINIDENTIFIER = 0x63526850; // "PhRc"
    static constexpr int MAGNETIDENTIFIER = 0x674d6850; // "PhMg"
    static bool isPhysicsModule(const std::u16string& moduleName);
    // The frame's physics base, searched for once a frame.
    class CRunBaseParent* GetBase();
    // The physics movement of a live object whose current movement is a
    // physics plug-in; null otherwise.
    class CRunMBase* GetMBase(CObject* object);
    // What that physics movement answers to a request (an expression number
    // shifted by 8); 0 without one.
    double callPhysicsMovement(CObject* object, int request);
    // The first game loop's bodies and joints.
    void CreateBodies();

    bool rh4PhysicsObject = false;
    bool rh4PhysicsSearched = false;
    class CRunBaseParent* rh4PhysicsBase = nullptr;
    bool bodiesCreated = false;

    // Compared with the loop stamp by an extension condition.
    int buttonClickCount = -1;

    // The millisecond clock of the nearest application with a host; 0
    // without one (CRunClock.cpp).
    int64_t hostClock() const;

private:
    void inPlaceRestart();
};
