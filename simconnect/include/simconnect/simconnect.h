// The simulator client interface: the SimConnect_… operations, types and received-message records
// the simulator link relies on. The link is TCP to simhost; its address comes from SIMCONNECT_ADDR
// ("host:port"), default 127.0.0.1:50515. Every call is safe to make from any thread; messages are
// delivered only inside SimConnect_CallDispatch, on the calling thread.
#pragma once

#include <cstdint>

using DWORD = uint32_t;
using BYTE = uint8_t;
using BOOL = int32_t;
using HRESULT = int32_t;
using HANDLE = void*;

constexpr HRESULT S_OK = 0;
/// Generic failure: no simulator answered, the link is lost, or an argument is bad.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

using SIMCONNECT_DATA_DEFINITION_ID = DWORD;
using SIMCONNECT_DATA_REQUEST_ID = DWORD;
using SIMCONNECT_CLIENT_EVENT_ID = DWORD;
using SIMCONNECT_NOTIFICATION_GROUP_ID = DWORD;
using SIMCONNECT_OBJECT_ID = DWORD;

constexpr DWORD SIMCONNECT_UNUSED = 0xFFFFFFFFu;
constexpr SIMCONNECT_OBJECT_ID SIMCONNECT_OBJECT_ID_USER = 0;
constexpr DWORD SIMCONNECT_GROUP_PRIORITY_HIGHEST = 1;
constexpr DWORD SIMCONNECT_GROUP_PRIORITY_DEFAULT = 2000000000;
constexpr DWORD SIMCONNECT_EVENT_FLAG_DEFAULT = 0;
constexpr DWORD SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY = 16;
constexpr DWORD SIMCONNECT_DATA_REQUEST_FLAG_DEFAULT = 0;
constexpr DWORD SIMCONNECT_DATA_REQUEST_FLAG_CHANGED = 1;
constexpr DWORD SIMCONNECT_DATA_REQUEST_FLAG_TAGGED = 2;
constexpr DWORD SIMCONNECT_DATA_SET_FLAG_DEFAULT = 0;
constexpr DWORD SIMCONNECT_DATA_SET_FLAG_TAGGED = 1;
/// Ground information flags: altitudes in metres instead of feet; latitude and longitude in radians.
constexpr DWORD SIMCONNECT_GROUND_INFO_ALT_METERS = 1;
constexpr DWORD SIMCONNECT_GROUND_INFO_LATLON_RADIANS = 2;

enum SIMCONNECT_DATATYPE : DWORD {
    SIMCONNECT_DATATYPE_INVALID = 0,
    SIMCONNECT_DATATYPE_INT32,
    SIMCONNECT_DATATYPE_INT64,
    SIMCONNECT_DATATYPE_FLOAT32,
    SIMCONNECT_DATATYPE_FLOAT64,
    SIMCONNECT_DATATYPE_STRING8,
    SIMCONNECT_DATATYPE_STRING32,
    SIMCONNECT_DATATYPE_STRING64,
    SIMCONNECT_DATATYPE_STRING128,
    SIMCONNECT_DATATYPE_STRING256,
    SIMCONNECT_DATATYPE_STRING260,
    SIMCONNECT_DATATYPE_MAX,
};

enum SIMCONNECT_PERIOD : DWORD {
    SIMCONNECT_PERIOD_NEVER = 0,
    SIMCONNECT_PERIOD_ONCE,
    SIMCONNECT_PERIOD_VISUAL_FRAME,
    SIMCONNECT_PERIOD_SIM_FRAME,
    SIMCONNECT_PERIOD_SECOND,
};

enum SIMCONNECT_SIMOBJECT_TYPE : DWORD {
    SIMCONNECT_SIMOBJECT_TYPE_USER = 0,
    SIMCONNECT_SIMOBJECT_TYPE_ALL,
    SIMCONNECT_SIMOBJECT_TYPE_AIRCRAFT,
    SIMCONNECT_SIMOBJECT_TYPE_HELICOPTER,
    SIMCONNECT_SIMOBJECT_TYPE_BOAT,
    SIMCONNECT_SIMOBJECT_TYPE_GROUND,
};

enum SIMCONNECT_RECV_ID : DWORD {
    SIMCONNECT_RECV_ID_NULL = 0,
    SIMCONNECT_RECV_ID_EXCEPTION,
    SIMCONNECT_RECV_ID_OPEN,
    SIMCONNECT_RECV_ID_QUIT,
    SIMCONNECT_RECV_ID_EVENT,
    SIMCONNECT_RECV_ID_EVENT_FILENAME,
    SIMCONNECT_RECV_ID_SIMOBJECT_DATA,
    SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE,
    SIMCONNECT_RECV_ID_SYSTEM_STATE,
    SIMCONNECT_RECV_ID_WEATHER_OBSERVATION,
    SIMCONNECT_RECV_ID_CLOUD_STATE,
    SIMCONNECT_RECV_ID_GROUND_INFO,
    SIMCONNECT_RECV_ID_TRAFFIC_DENSITY,
};

enum SIMCONNECT_EXCEPTION : DWORD {
    SIMCONNECT_EXCEPTION_NONE = 0,
    SIMCONNECT_EXCEPTION_ERROR,
    SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID,
    SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED,
    SIMCONNECT_EXCEPTION_INVALID_DATA_TYPE,
    SIMCONNECT_EXCEPTION_INVALID_DATA_SIZE,
    SIMCONNECT_EXCEPTION_DATA_ERROR,
    SIMCONNECT_EXCEPTION_OUT_OF_BOUNDS,
    SIMCONNECT_EXCEPTION_DUPLICATE_ID,
    SIMCONNECT_EXCEPTION_TOO_MANY_REQUESTS,
    SIMCONNECT_EXCEPTION_WEATHER_UNABLE_TO_GET_OBSERVATION,
};

/// Every received message starts with this record; dwSize is the whole message in bytes.
struct SIMCONNECT_RECV {
    DWORD dwSize;
    DWORD dwVersion;
    DWORD dwID;  // SIMCONNECT_RECV_ID
};

struct SIMCONNECT_RECV_EXCEPTION : SIMCONNECT_RECV {
    DWORD dwException;  // SIMCONNECT_EXCEPTION
    DWORD dwSendID;     // the sendId of the call that failed (SimConnect_GetLastSentPacketID)
    DWORD dwIndex;      // the argument or definition entry at fault, or SIMCONNECT_UNUSED
};

struct SIMCONNECT_RECV_OPEN : SIMCONNECT_RECV {
    char szApplicationName[256];
    DWORD dwApplicationVersionMajor;
    DWORD dwApplicationVersionMinor;
    DWORD dwApplicationBuildMajor;
    DWORD dwApplicationBuildMinor;
    DWORD dwSimConnectVersionMajor;
    DWORD dwSimConnectVersionMinor;
    DWORD dwSimConnectBuildMajor;
    DWORD dwSimConnectBuildMinor;
};

struct SIMCONNECT_RECV_QUIT : SIMCONNECT_RECV {};

struct SIMCONNECT_RECV_EVENT : SIMCONNECT_RECV {
    DWORD uGroupID;  // SIMCONNECT_UNUSED for system events
    DWORD uEventID;
    DWORD dwData;
};

struct SIMCONNECT_RECV_EVENT_FILENAME : SIMCONNECT_RECV_EVENT {
    char szFileName[260];
    DWORD dwFlags;
};

/// Object data. dwData is the first word of the data: untagged, the definition's fields packed in
/// order; tagged, dwDefineCount pairs of (DWORD datum id, value of the field's type).
/// Texts occupy their fixed size (STRING128: 128 bytes, zero-terminated).
struct SIMCONNECT_RECV_SIMOBJECT_DATA : SIMCONNECT_RECV {
    DWORD dwRequestID;
    DWORD dwObjectID;
    DWORD dwDefineID;
    DWORD dwFlags;
    DWORD dwentrynumber;  // 1-based index within a by-type reply
    DWORD dwoutof;        // number of entries of a by-type reply
    DWORD dwDefineCount;
    DWORD dwData;
};

struct SIMCONNECT_RECV_SIMOBJECT_DATA_BYTYPE : SIMCONNECT_RECV_SIMOBJECT_DATA {};

struct SIMCONNECT_RECV_SYSTEM_STATE : SIMCONNECT_RECV {
    DWORD dwRequestID;
    DWORD dwInteger;
    float fFloat;
    char szString[260];
};

/// szMetar holds the observation text, zero-terminated; the record is as long as dwSize says.
struct SIMCONNECT_RECV_WEATHER_OBSERVATION : SIMCONNECT_RECV {
    DWORD dwRequestID;
    char szMetar[1];
};

/// A 64 x 64 grid of cloud densities (0 to 255), row-major from the box's south-west corner.
struct SIMCONNECT_RECV_CLOUD_STATE : SIMCONNECT_RECV {
    DWORD dwRequestID;
    DWORD dwArraySize;
    BYTE rgbData[1];
};

struct SIMCONNECT_DATA_GROUND_INFO {
    double fLat;
    double fLon;
    double fAlt;
    DWORD bIsValid;
    DWORD dwReserved;
};

/// dwGridWidth x dwGridHeight samples, row-major from the box's minimum latitude and longitude.
struct SIMCONNECT_RECV_GROUND_INFO : SIMCONNECT_RECV {
    DWORD dwRequestID;
    DWORD dwGridWidth;
    DWORD dwGridHeight;
    DWORD dwArraySize;
    DWORD dwFlags;
    DWORD dwReserved;
    SIMCONNECT_DATA_GROUND_INFO rgData[1];
};

/// The traffic density as set: air a, air b, ground c, ground d, ground e (percent), airport level.
struct SIMCONNECT_RECV_TRAFFIC_DENSITY : SIMCONNECT_RECV {
    DWORD dwRequestID;
    DWORD dwCount;
    DWORD rgdwDensity[6];
};

using DispatchProc = void (*)(SIMCONNECT_RECV* pData, DWORD cbData, void* pContext);

/// Connects and waits for simhost's answer (at most 2 s). Negative when no simulator answers.
HRESULT SimConnect_Open(HANDLE* phSimConnect, const char* szName, void* hWnd, DWORD UserEventWin32,
                        HANDLE hEventHandle, DWORD ConfigIndex);
/// Ends the link and frees the handle. The handle must not be used afterwards.
HRESULT SimConnect_Close(HANDLE hSimConnect);
/// Delivers every message received so far through the procedure, on this thread; does not wait.
/// Negative once the link is lost (peer gone or a malformed frame, logged).
HRESULT SimConnect_CallDispatch(HANDLE hSimConnect, DispatchProc pfcnDispatch, void* pContext);
/// The sendId of the last call sent on this handle, as named by exception messages.
HRESULT SimConnect_GetLastSentPacketID(HANDLE hSimConnect, DWORD* pdwSendID);

HRESULT SimConnect_AddToDataDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                       const char* DatumName, const char* UnitsName,
                                       SIMCONNECT_DATATYPE DatumType = SIMCONNECT_DATATYPE_FLOAT64,
                                       float fEpsilon = 0, DWORD DatumID = SIMCONNECT_UNUSED);
HRESULT SimConnect_ClearDataDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID);
HRESULT SimConnect_RequestDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                          SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                          SIMCONNECT_OBJECT_ID ObjectID, SIMCONNECT_PERIOD Period,
                                          DWORD Flags = 0, DWORD origin = 0, DWORD interval = 0,
                                          DWORD limit = 0);
/// One reply per object of the type within the radius (metres), the user aircraft included.
HRESULT SimConnect_RequestDataOnSimObjectType(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                              SIMCONNECT_DATA_DEFINITION_ID DefineID, DWORD dwRadiusMeters,
                                              SIMCONNECT_SIMOBJECT_TYPE type);
/// cbUnitSize x ArrayCount bytes of the definition's fields, packed in order.
HRESULT SimConnect_SetDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                      SIMCONNECT_OBJECT_ID ObjectID, DWORD Flags, DWORD ArrayCount,
                                      DWORD cbUnitSize, void* pDataSet);

HRESULT SimConnect_MapClientEventToSimEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID,
                                            const char* EventName = "");
HRESULT SimConnect_TransmitClientEvent(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                       SIMCONNECT_CLIENT_EVENT_ID EventID, DWORD dwData,
                                       SIMCONNECT_NOTIFICATION_GROUP_ID GroupID, DWORD Flags);
HRESULT SimConnect_AddClientEventToNotificationGroup(HANDLE hSimConnect,
                                                     SIMCONNECT_NOTIFICATION_GROUP_ID GroupID,
                                                     SIMCONNECT_CLIENT_EVENT_ID EventID, BOOL bMaskable = 0);
HRESULT SimConnect_SetNotificationGroupPriority(HANDLE hSimConnect, SIMCONNECT_NOTIFICATION_GROUP_ID GroupID,
                                                DWORD uPriority);
/// System events: "Pause" (data 1 paused, 0 running), "AircraftLoaded" (file name message), "Sim".
HRESULT SimConnect_SubscribeToSystemEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID,
                                          const char* SystemEventName);
HRESULT SimConnect_UnsubscribeFromSystemEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID);
/// States: "AircraftLoaded" (text), "Sim" (integer 1 while a flight runs), "DialogMode" (integer).
HRESULT SimConnect_RequestSystemState(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                      const char* szState);

/// Latitude and longitude in degrees, altitude in feet.
HRESULT SimConnect_WeatherRequestInterpolatedObservation(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                                         float lat, float lon, float alt);
HRESULT SimConnect_WeatherRequestCloudState(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                            float minLat, float minLon, float minAlt, float maxLat,
                                            float maxLon, float maxAlt, DWORD dwFlags = 0);
HRESULT SimConnect_WeatherSetModeGlobal(HANDLE hSimConnect);
HRESULT SimConnect_WeatherSetModeTheme(HANDLE hSimConnect, const char* szThemeName);
HRESULT SimConnect_WeatherSetObservation(HANDLE hSimConnect, DWORD Seconds, const char* szMETAR);

/// Ground elevation at a grid over the box (degrees; altitudes in feet unless flags say otherwise).
HRESULT SimConnect_RequestGroundInfo(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID, double minLat,
                                     double minLon, double minAlt, double maxLat, double maxLon, double maxAlt,
                                     DWORD dwGridWidth, DWORD dwGridHeight, DWORD dwFlags);
/// Percentages 0 to 100 of air traffic (a, b) and ground traffic (c, d, e); airport level 0 to 5.
HRESULT SimConnect_SetTrafficDensity(HANDLE hSimConnect, DWORD dwAirA, DWORD dwAirB, DWORD dwGroundC,
                                     DWORD dwGroundD, DWORD dwGroundE, DWORD dwAirportLevel, DWORD dwFlags);
HRESULT SimConnect_RequestTrafficDensity(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID);
