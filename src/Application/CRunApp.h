// The application object: parses the embedded data file and owns what lives
// for the whole run (reader, object definitions, banks, sound player,
// game-wide initial values). A sub-application has its own over the same
// data, linked by parentApp.
//
// By topic: CRunApp.cpp (life, display, the nearest host), CRunAppLoad.cpp
// (the data file's chunks), CRunAppStates.cpp (the frame state machine),
// CRunAppValues.cpp (game-wide values), CRunAppInput.cpp (keys, pointer,
// focus), CRunAppLinks.cpp (a sub-application's links to its parent).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Expressions/CValue.h"
#include "Frame/AppDisplay.h"

class CBinaryFile;
class CEmbeddedFile;
class CExtLoader;
class CExtStorage;
class CFile;
class CFontBank;
class CImageBank;
class COIList;
class CRun;
class CRunFrame;
struct CSaveGlobal;
class CSoundBank;
class CSoundPlayer;
class CSysEvent;
class SoundAssets;
struct ByteArray;

namespace host {
class Host;
class Container;
class Shape;
class Page;
} // namespace host

class CRunApp : public AppDisplay {
public:
    // Application-level chunk ids.
    static constexpr int CHUNK_APPHEADER = 0x2223;
    static constexpr int CHUNK_APPNAME = 0x2224;
    static constexpr int CHUNK_OBJINFOLIST = 0x2229;
    static constexpr int CHUNK_FRAMEHANDLES = 0x222B;
    static constexpr int CHUNK_DOCNAME = 0x2230;
    static constexpr int CHUNK_GLOBALVALUES = 0x2232;
    static constexpr int CHUNK_GLOBALSTRINGS = 0x2233;
    static constexpr int CHUNK_EXTENSIONS = 0x2234;
    static constexpr int CHUNK_BINARYFILES = 0x2238;
    static constexpr int CHUNK_ABOUTTEXT = 0x223A;
    static constexpr int CHUNK_COPYRIGHT = 0x223B;
    static constexpr int CHUNK_OBJINFOLIST2 = 0x223F;
    static constexpr int CHUNK_APPOPTIONS = 0x2245;
    static constexpr int CHUNK_FRAME = 0x3333;
    static constexpr int CHUNK_FRAMEPASSWORD = 0x3336;
    static constexpr int CHUNK_FRAMEEFFECT = 0x3349;
    static constexpr int CHUNK_IMAGES = 0x6666;
    static constexpr int CHUNK_FONTS = 0x6667;
    static constexpr int CHUNK_SOUNDS = 0x6668;

    // Bits of gaFlags.
    static constexpr int GA_NOHEADING = 2;
    static constexpr int GA_SPEEDINDEPENDANT = 8;
    static constexpr int GA_STRETCH = 16;
    static constexpr int GA_MENUHIDDEN = 128;
    static constexpr int GA_MENUBAR = 256;
    static constexpr int GA_MAXIMISE = 512;
    static constexpr int GA_MIX = 1024;
    static constexpr int GA_FULLSCREENATSTART = 2048;
    // Bits of gaNewFlags.
    static constexpr int GANF_SAMPLESOVERFRAMES = 1;
    static constexpr int GANF_RUNFRAME = 4;
    static constexpr int GANF_NOTHICKFRAME = 64;
    static constexpr int GANF_DONOTCENTERFRAME = 128;
    static constexpr int GANF_DISABLE_CLOSE = 512;
    static constexpr int GANF_HIDDENATSTART = 1024;
    // Bits of gaOtherFlags.
    static constexpr int GAOF_WINDOWED = 4096;
    static constexpr int GAOF_EMBEDDED = 8192;

    // States of the frame state machine.
    static constexpr int SL_RESTART = 0;
    static constexpr int SL_STARTFRAME = 1;
    static constexpr int SL_FRAMEFADEINLOOP = 2;
    static constexpr int SL_FRAMELOOP = 3;
    static constexpr int SL_FRAMEFADEOUTLOOP = 4;
    static constexpr int SL_ENDFRAME = 5;
    static constexpr int SL_QUIT = 6;

    static constexpr int MAX_PLAYER = 4;
    static constexpr int MAX_KEY = 8;
    static constexpr int MAX_VK = 261;
    // Control types of the players.
    static constexpr int CTRLTYPE_MOUSE = 0;
    static constexpr int CTRLTYPE_JOY1 = 1;
    static constexpr int CTRLTYPE_JOY2 = 2;
    static constexpr int CTRLTYPE_JOY3 = 3;
    static constexpr int CTRLTYPE_JOY4 = 4;
    static constexpr int CTRLTYPE_KEYBOARD = 5;
    // Key-buffer byte of the left pointer button.
    static constexpr int KEY_LBUTTON = 260;
    // A press this many milliseconds or less after a single click is a
    // double click.
    static constexpr int DOUBLECLICK_MS = 199;
    static constexpr int ARF_INGAMELOOP = 4;
    static constexpr int RUNTIME_VERSION = 770;
    static constexpr int RUNTIME_CM = 1;
    static constexpr int BUILDFLAG_TEST = 128;

    // Options of the sub-application object that runs this application:
    // the game-wide tables it shares with its parent.
    static constexpr int ZUBF_SHARE_GLOBALVALUES = 1;
    static constexpr int ZUBF_SHARE_LIVES = 2;
    static constexpr int ZUBF_SHARE_SCORES = 4;
    static constexpr int ZUBF_SHARE_PLAYERCTRLS = 0x80000;

    // Sub-applications nest at most this deep below the root, whatever
    // frames they name, and at most this many run under one root at once
    // (a frame of many boxes, each showing a frame of many boxes, would
    // otherwise multiply without bound).
    static constexpr int MAX_SUBAPP_DEPTH = 8;
    static constexpr int MAX_SUBAPPS = 32;

    // Global value and string indices run from 0 to this.
    static constexpr int MAX_GLOBAL_INDEX = 1000;

    // Frames that end in their first loop follow one another within a tick;
    // past this many starts the rest waits for the next tick, so a cycle of
    // such frames cannot hold the host.
    static constexpr int MAX_FRAME_STARTS_PER_TICK = 64;

    // Smallest frame chunk: its header and a sub-chunk end marker.
    static constexpr size_t MIN_FRAME_CHUNK = 16;

    // qdm must outlive the application; host is null in a sub-application.
    CRunApp(ByteArray* qdm, host::Host* host, std::vector<std::pair<std::u16string, std::u16string>> hostVars,
            std::u16string loaderUrl);
    ~CRunApp();
    CRunApp(const CRunApp&) = delete;
    CRunApp& operator=(const CRunApp&) = delete;

    // The embedded sound assets, in the order of the sound records.
    void setSounds(std::vector<std::span<const uint8_t>> assets);

    // Parses the data file. Raises DataError (EndOfDataError when the data
    // runs out) for a damaged file.
    void load();

    // The frame state machine. startApplication is called once after load;
    // every host tick of the root calls stepApplication. A damaged frame
    // raises DataError out of stepApplication and playApplication.
    void startApplication();
    void stepApplication();
    // bOnlyRestartApp: stop after the restart step (a sub-application's
    // first call). False once the application has quit.
    bool playApplication(bool bOnlyRestartApp);
    void startTheFrame();
    // True while the frame goes on.
    bool loopFrame();
    void endFrame();
    void endApplication();

    // The frame index of a frame handle; -1 for a handle without a frame.
    int HCellToNCell(int handle) const;

    // Display of the application's container (CRunAppDisplay.cpp).
    void resetLayers();
    void setEffect(int32_t newEffect, int32_t newEffectParam);
    void setTransparency(double factor);
    void initScreenZoom();
    void showCursor(int count);

    // Game-wide values, made at every new game.
    void initGlobal();
    void killGlobalData();
    // The store's record of a global-object key; null when none.
    CSaveGlobal* findGlobalObjects(std::u16string_view key);
    // The tables this application uses: its own or the nearest ancestor's.
    std::deque<CValue>* getGlobalValues();
    std::vector<std::u16string>* getGlobalStrings();
    std::array<int32_t, MAX_PLAYER>* getLives();
    std::array<int32_t, MAX_PLAYER>* getScores();
    // The list holding index i, grown to reach it; null outside 0 to 1000.
    std::deque<CValue>* checkGlobalValue(int i);
    std::vector<std::u16string>* checkGlobalString(int i);
    // The live value, which callers may change in place; tempGValue outside
    // 0 to 1000.
    CValue& getGlobalValueAt(int i);
    void setGlobalValueAt(int i, const CValue& value);
    void setGlobalValueIntAt(int i, int32_t value);
    void setGlobalValueDoubleAt(int i, double value);
    std::u16string getGlobalStringAt(int i);
    void setGlobalStringAt(int i, std::u16string_view s);
    int getNGlobalValues() const;
    int getNGlobalStrings() const;

    // Sub-application links (CRunAppLinks.cpp). setParentApp comes before
    // load; the container is the child's, clipped to width x height.
    void setParentApp(CRunApp* parent, int start, int options, host::Container* container, int width,
                      int height);
    // The container's position on the host display.
    void setMouseOffsets(int x, int y);
    void changeWindowDimensions(int width, int height);
    // Parent links up to the root: 0 for the root.
    int depth() const;
    // Whether this application or one of its ancestors plays frame index.
    bool playsFrameInChain(int index) const;
    CRunApp& root();
    // Child applications running below this one; kept by the root.
    int liveSubApps = 0;

    // Key buffer (CRunAppKeys.cpp, with the control tables below).
    bool getKeyState(int code) const;
    void flushKeyboard();

    // Host input handlers. Keys, pointer leave and focus come from the host
    // display (root application only); the pointer handlers serve every
    // application, positions in host display pixels.
    void onKeyDown(int code);
    void onKeyUp(int code);
    void onMouseDown();
    void onMouseUp();
    void onMouseMove(int x, int y);
    void onMouseWheel(int delta);
    void onMouseLeave();
    void onActivate();
    void onDeactivate();
    // A key forwarded by the parent application.
    void receiveKey(int code, bool down);
    // The click handling of a press: 1 single, 2 double. Only while a frame
    // runs.
    void click(int n);
    // The control tables that apply here: this application's or, while it
    // shares them, its parent's.
    std::array<int, MAX_PLAYER>* getCtrlType();
    std::array<int, MAX_PLAYER * MAX_KEY>* getCtrlKeys();

    // Embedded files by name: the part after the last backslash, compared
    // ignoring case. Null for an empty name or one no file has.
    CEmbeddedFile* getEmbeddedFile(std::u16string_view name);
    CBinaryFile* openHFile(std::u16string_view name);
    void closeHFile(std::u16string_view name);
    void closeFile(std::u16string_view name) { closeHFile(name); }
    // The store's entry of that name when it holds bytes (8-bit strings),
    // else the embedded file.
    CBinaryFile* openFile(std::u16string_view name);
    // The page of the nearest host; null without one.
    host::Page* page() const;
    // The load address of the root application: a sub-application has none
    // of its own.
    const std::u16string& rootLoaderUrl() const;

    // One chunk body each, at the file's position.
    void loadAppHeader(CFile& f);
    void loadGlobalValues(CFile& f);
    void loadGlobalStrings(CFile& f);
    void loadFrameHandles(CFile& f, size_t size);

    // Constructor arguments.
    ByteArray* qdm;
    host::Host* host;
    // The host of the nearest application that has one (a sub-application
    // uses its parent's); null when none has.
    host::Host* nearestHost() const;
    // A debug line to that host's debug output; dropped without a host.
    void debug(std::string_view line) const;
    // That host's millisecond clock; 0 without a host.
    int64_t clockMs() const;
    std::vector<std::pair<std::u16string, std::u16string>> hostVars;
    std::u16string loaderUrl;
    std::vector<std::span<const uint8_t>> sounds;

    CRunApp* parentApp = nullptr;
    int parentOptions = 0;
    // Size of a sub-application's area in its parent.
    int parentWidth = 0;
    int parentHeight = 0;
    bool bPreloader = false;

    int appRunningState = SL_RESTART;
    int currentFrame = -2;
    int nextFrame = 0;
    int startFrame = 0;
    bool quit = false;
    int appRunFlags = 0;

    // The frame being played and its run header; null between frames.
    std::unique_ptr<CRunFrame> frame;
    std::unique_ptr<CRun> run;
    // The frame's control plane, above every layer plane.
    std::unique_ptr<host::Container> planeControls;
    // Top-left corner of the frame's visible area inside mainSprite.
    int xOffset = 0;
    int yOffset = 0;
    // The current display effect of mainSprite.
    int32_t effect = 0;
    int32_t effectParam = 0;
    int cursorCount = 0;
    int alpha = 0;
    bool bShiftFrameNumber = false;
    // Screen zoom, reset at every frame start.
    bool bZoom = false;
    double scAngle = 0;
    double scScale = 1;
    double scScaleX = 1;
    double scScaleY = 1;
    int scXSpot = 0;
    int scYSpot = 0;
    int scXDest = 0;
    int scYDest = 0;

    // Input buffers.
    std::array<uint8_t, MAX_VK> keyBuffer{};
    bool keyNew = false;
    std::vector<std::unique_ptr<CSysEvent>> sysEvents;
    int xMouseOffset = 0;
    int yMouseOffset = 0;
    // Pointer relative to the top-left corner of the frame's visible area.
    int mouseX = 0;
    int mouseY = 0;
    int deltaWheel = 0;
    // Host clock at the last single click; meaningful only while
    // bClickPending is set (cleared at start and by a double click).
    int64_t doubleClickTime = 0;
    bool bClickPending = false;
    bool bMouseIn = false;
    bool bActivated = false;

    // Game-wide values; a table is null when this application shares its
    // parent's.
    std::unique_ptr<std::deque<CValue>> gValues;
    std::unique_ptr<std::vector<std::u16string>> gStrings;
    CValue tempGValue;
    std::unique_ptr<std::array<int32_t, MAX_PLAYER>> lives;
    std::unique_ptr<std::array<int32_t, MAX_PLAYER>> scores;
    std::array<std::u16string, MAX_PLAYER> playerNames;
    // The saved state of global objects between frames, in the order their
    // keys were first stored; made on the first store, dropped at a new game.
    std::unique_ptr<std::vector<CSaveGlobal>> adGO;
    // Records extensions keep across frames; made on the first store.
    std::unique_ptr<std::vector<std::unique_ptr<CExtStorage>>> extensionStorage;

    // The reader over qdm, shared by every loader of this application.
    std::unique_ptr<CFile> file;
    bool bUnicode = false;

    // Application header (the window size is in AppDisplay).
    int gaFlags = 0;
    int gaNewFlags = 0;
    int gaMode = 0;
    int gaOtherFlags = 0;
    // Bitwise complements of the initial score and lives.
    int32_t gaScoreInit = 0;
    int32_t gaLivesInit = 0;
    std::array<int, MAX_PLAYER> pcCtrlType{};
    // Host key codes, player p key k at p * MAX_KEY + k.
    std::array<int, MAX_PLAYER * MAX_KEY> pcCtrlKeys{};
    int gaBorderColour = 0;
    int32_t gaNbFrames = 0;
    int32_t gaFrameRate = 0;

    // Options chunk: stored, not interpreted.
    int32_t dwOptions = 0;
    int32_t dwBuildType = 0;
    int32_t dwBuildFlags = 0;
    int wScreenRatioTolerance = 0;
    int wScreenAngle = 0;

    std::u16string appName;
    std::u16string appCopyright;
    std::u16string appAboutText;
    std::u16string appDoc;

    // Initial game-wide values. The types are kept and not used: every
    // initial global value is an integer.
    int nGlobalValuesInit = 0;
    std::vector<int32_t> globalValuesInit;
    std::vector<uint8_t> globalValuesInitTypes;
    int nGlobalStringsInit = 0;
    std::vector<std::u16string> globalStringsInit;

    // Per-frame tables, gaNbFrames entries each, filled in file order.
    std::vector<size_t> frameOffsets;
    std::vector<int32_t> frameEffects;
    std::vector<int32_t> frameEffectParams;
    std::vector<std::optional<std::u16string>> framePasswords;
    int frameMaxIndex = 0;
    // Frame index per frame handle, -1 for a handle without a frame.
    std::vector<int> frameHandleToIndex;
    int frameMaxHandle = 0;

    std::unique_ptr<COIList> OIList;
    std::unique_ptr<CImageBank> imageBank;
    std::unique_ptr<CFontBank> fontBank;
    // The root's decoded sound assets, which every application of the run
    // plays; null below the root.
    std::unique_ptr<SoundAssets> soundAssets;
    std::unique_ptr<CSoundBank> soundBank;
    std::unique_ptr<CSoundPlayer> soundPlayer;
    // Null when the data file has no extension list.
    std::unique_ptr<CExtLoader> extLoader;
    std::vector<std::unique_ptr<CEmbeddedFile>> embeddedFiles;
    // The last buffer openFile made from the store, per name.
    std::vector<std::pair<std::u16string, std::unique_ptr<CBinaryFile>>> storedFiles;
    // Domains whose applications may reach the host-page bridge's local
    // channels; empty: this program's own domain only.
    std::vector<std::u16string> allowedDomains;
    // The download figures the bridge reports (a loading program's).
    int32_t preloaderTotal = 0;
    int32_t preloaderLoaded = 0;

private:
    void readChunks(CFile& f);
    void loadFrame(CFile& f);
    bool isRoot() const;
    void computeOffsets();

    std::unique_ptr<host::Container> ownMainSprite_;
    // mainSprite's own drawing (the window's border colour), its child 0.
    std::unique_ptr<host::Shape> mainDrawing_;
    bool tickSubscribed_ = false;
    // Pointer events over a child's box reach the child first (and its own
    // children before it).
    void toChildrenUnderPointer(const std::function<void(CRunApp&)>& handler);
    // The pointer's last position on the host display.
    int pointerX_ = 0;
    int pointerY_ = 0;
    // Passes the host's input to the handlers above; registered on the host
    // by the root application between start and end.
    class InputAdapter;
    std::unique_ptr<InputAdapter> inputAdapter_;
    bool inputSubscribed_ = false;
};
