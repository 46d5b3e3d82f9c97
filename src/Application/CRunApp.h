// The application object: parses the embedded data file and owns what lives
// for the whole run (reader, object definitions, banks, sound player,
// game-wide initial values). A sub-application has its own over the same
// data, linked by parentApp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Application/CEmbeddedFile.h"
#include "Application/CSoundPlayer.h"
#include "Banks/CFontBank.h"
#include "Banks/CImageBank.h"
#include "Banks/CSoundBank.h"
#include "Extensions/CExtLoader.h"
#include "OI/COIList.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"

namespace host {
class Host;
class Container;
} // namespace host

class CRunApp {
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
    static constexpr int ARF_INGAMELOOP = 4;
    static constexpr int RUNTIME_VERSION = 770;
    static constexpr int RUNTIME_CM = 1;
    static constexpr int BUILDFLAG_TEST = 128;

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
    void startApplication();

    // One chunk body each, at the file's position.
    void loadAppHeader(CFile& f);
    void loadGlobalValues(CFile& f);
    void loadGlobalStrings(CFile& f);
    void loadFrameHandles(CFile& f, size_t size);

    // Constructor arguments.
    ByteArray* qdm;
    host::Host* host;
    std::vector<std::pair<std::u16string, std::u16string>> hostVars;
    std::u16string loaderUrl;
    std::vector<std::span<const uint8_t>> sounds;

    CRunApp* parentApp = nullptr;
    int parentOptions = 0;
    bool bPreloader = false;
    // This application's display container: made by load for the root,
    // given by the parent for a sub-application.
    host::Container* mainSprite = nullptr;

    int appRunningState = SL_RESTART;
    int currentFrame = -2;
    int nextFrame = 0;
    int startFrame = 0;

    // The reader over qdm, shared by every loader of this application.
    std::unique_ptr<CFile> file;
    bool bUnicode = false;

    // Application header.
    int gaFlags = 0;
    int gaNewFlags = 0;
    int gaMode = 0;
    int gaOtherFlags = 0;
    int gaCxWin = 0;
    int gaCyWin = 0;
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
    std::unique_ptr<CSoundBank> soundBank;
    std::unique_ptr<CSoundPlayer> soundPlayer;
    // Null when the data file has no extension list.
    std::unique_ptr<CExtLoader> extLoader;
    std::vector<std::unique_ptr<CEmbeddedFile>> embeddedFiles;

private:
    void readChunks(CFile& f);
    void loadFrame(CFile& f);

    std::unique_ptr<host::Container> ownMainSprite_;
};
