// The one record of the caller and the connection, filled at start-up from
// the drop file (or local defaults) and written back at session end.
// Field types are the drop files': int16/int32 wrap as those do. Truth
// values are bool; each reader and writer turns them into its file's form.
#pragma once
#include <cstdint>
#include <string>

// What a reader records in DropFileKind, so that the session ends by
// writing the same kind back.
constexpr int16_t NoDropFileKind = 0;  // none read yet, or a local session
constexpr int16_t PcboardSysKind = 1;
constexpr int16_t UsersSysKind = 2;
constexpr int16_t DoorSysKind = 3;
constexpr int16_t CallInfoBbsKind = 4;
constexpr int16_t NeverReadKind = 5;   // no reader sets it; nothing is written
constexpr int16_t DorinfoDefKind = 6;
constexpr int16_t SfDoorsDatKind = 7;
constexpr int16_t UserInfoDatKind = 8;
constexpr int16_t GtUserBbsKind = 9;
constexpr int16_t TriBbsSysKind = 10;
constexpr int16_t Door32SysKind = 11;

struct SessionInfoRecord {
    std::string FullName;
    std::string FirstName;
    std::string LastName;
    std::string AliasName;
    std::string City;
    std::string VoicePhone;
    std::string DataPhone;
    std::string Password;
    std::string BirthDate;
    std::string Comment;
    int16_t UserRecord = 0;
    int32_t SecurityLevel = 0;
    int16_t TimesOn = 0;
    std::string LastCallDate;
    std::string LastCallTime;
    std::string LastScanDate;
    std::string ExpirationDate;
    std::string ExpertMode;
    std::string Protocol;
    int16_t PageLength = 0;
    std::string Conference;
    std::string ConferenceList;
    int32_t Uploads = 0;
    int32_t Downloads = 0;
    int32_t UploadK = 0;
    int32_t DownloadK = 0;
    int32_t DownloadKToday = 0;
    int32_t DownloadKLimit = 0;
    int32_t FilesToday = 0;
    int32_t FilesLimit = 0;
    int16_t DoorsOpened = 0;
    int32_t MessagesLeft = 0;
    int16_t DefaultColor = 0;
    int16_t TimeCredits = 0;
    int16_t TimeAllowed = 0;
    int32_t DownloadBytesAllowed = 0;
    int16_t MinutesToday = 0;
    std::string LogonTime;
    int16_t LogonMinute = 0;
    int16_t MinutesAtEntry = 0;
    int16_t MinutesUsed = 0;
    int16_t MinutesInDoor = 0;
    int16_t MinutesLeft = 0;
    std::string EventTime;
    std::string SecondsLeftText;
    int32_t LogonSeconds = 0;
    std::string ComPortText;
    int16_t ComPort = 0;
    std::string ConnectSpeed;
    std::string PortSpeed;
    std::string BaudText;
    int16_t DataBits = 0;
    int16_t Node = 0;
    bool ErrorCorrected = false;
    std::string ErrorCorrectionText;
    std::string GraphicsText;
    bool ColorWanted = false;
    bool LocalDisplay = false;
    bool PrinterOn = false;
    bool PageBellOn = false;
    bool CallerAlarmOn = false;
    std::string AfterCallAction;
    std::string NodeChatFlag;
    std::string LanguageExt;
    std::string PcbDatPath;
    std::string UserFilePath;
    std::string CallerLogBase;
    int16_t UsersSysVersion = 0;
    std::string SysopFirstName;
    std::string SysopLastName;
    std::string SysopName;
    std::string SystemName;
    std::string DorinfoSysopFirst;
    std::string DorinfoSysopLast;
    std::string DoorSysSysopName;
    std::string MainDirectory;
    std::string GenDirectory;
    std::string DropFilePath;
    int16_t DropFileKind = NoDropFileKind;
    bool LoggingOff = false;
    std::string LastCallDateText;
    std::string CallInfoLine10;
    std::string CallInfoLine11;
    int32_t CallInfoValue16 = 0;
    std::string CallInfoLine24;
    std::string CallInfoLine27;
    std::string CallInfoLine28;
    std::string CallInfoLine32;
    std::string CallInfoLine34;
    std::string CallInfoLine36;
    std::string DoorSysLine39;
    std::string DoorSysLine40;
    std::string DorinfoSpeedText;
    std::string TrailerLine;
    int32_t SfDoorsValue8 = 0;
    std::string SfDoorsLine9;
    std::string SfDoorsLine10;
    int32_t SfDoorsValue16 = 0;
    std::string SfDoorsLine17;
    std::string SfDoorsLine18;
    std::string SfDoorsLine19;
    std::string SfDoorsLine20;
    std::string SfDoorsLine22;
    std::string SfDoorsLine23;
    int32_t SfDoorsValue25 = 0;
    std::string TriBbsLine15;
    std::string UserInfoLine9;
    std::string UserInfoLine12;
    std::string UserInfoLine16;
    int16_t UserInfoValue10 = 0;
    int16_t UserInfoValue11 = 0;
    int16_t UserInfoValue13 = 0;
    int32_t UserInfoValue17 = 0;
    int32_t UserInfoValue18 = 0;
};

extern SessionInfoRecord SessionInfo;
