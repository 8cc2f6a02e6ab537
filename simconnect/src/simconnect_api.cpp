// The SimConnect_… operations: each builds one request frame and sends it on the handle's link.
// Results are negative for a null handle, bad arguments or a lost link.
#include <cstdlib>
#include <string>

#include "simconnect/src/client_connection.h"
#include "simconnect/simconnect.h"

using SimConnectClient::Connection;
using SimProtocol::Writer;

namespace {

// Any non-null handle is taken to be a Connection made by SimConnect_Open and not yet deleted by
// SimConnect_Close. Nothing else about the handle is checked, so callers can catch only the null
// case.
Connection* Link(HANDLE handle) {
    return static_cast<Connection*>(handle);
}

// Turns the link's boolean send result into an HRESULT. Every request operation ends here, so a
// lost or failing link shows up as E_FAIL.
HRESULT SendFrame(Connection* link, Writer& writer) {
    return link->Send(writer) ? S_OK : E_FAIL;
}

// Lets optional text (client name, units, event name, theme) go out as an empty string instead of
// failing. Required text such as DatumName, SystemEventName, szState and szMETAR is checked for
// null by its caller, which returns E_FAIL.
std::string TextOrEmpty(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

// The handle is cleared first so that every failure path leaves *phSimConnect null. Only the name
// is used; the remaining window, event and configuration arguments are ignored.
HRESULT SimConnect_Open(HANDLE* phSimConnect, const char* szName, void*, DWORD, HANDLE, DWORD) {
    if (phSimConnect == nullptr) return E_FAIL;
    *phSimConnect = nullptr;
    // Host and port start at the loopback defaults. A non-empty SIMCONNECT_ADDR is handed to
    // ParseAddress, which can replace them; a value it cannot parse fails Open before any
    // Connection exists.
    std::string host = "127.0.0.1";
    uint16_t port = SimProtocol::kDefaultPort;
    const char* address = std::getenv("SIMCONNECT_ADDR");
    if (address != nullptr && *address != '\0' && !SimConnectClient::ParseAddress(address, host, port)) {
        return E_FAIL;
    }
    // The Connection is deleted again if opening it fails, so a failed call returns no handle and
    // keeps no object alive.
    Connection* link = new Connection();
    if (!link->Open(host, port, TextOrEmpty(szName))) {
        delete link;
        return E_FAIL;
    }
    *phSimConnect = link;
    return S_OK;
}

// A close frame goes out only while the link is still up. Its send result is ignored and the
// Connection is deleted either way, so Close reports S_OK even if the frame was lost, and the
// handle must not be used afterwards.
HRESULT SimConnect_Close(HANDLE hSimConnect) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    if (!link->Lost()) {
        Writer close(SimProtocol::kClose, link->NextSendId());
        link->Send(close);
    }
    delete link;
    return S_OK;
}

// The Connection hands incoming messages to the callback; the result only says whether dispatching
// succeeded.
HRESULT SimConnect_CallDispatch(HANDLE hSimConnect, DispatchProc pfcnDispatch, void* pContext) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    return link->Dispatch(pfcnDispatch, pContext) ? S_OK : E_FAIL;
}

// Each request takes a fresh id from NextSendId just before sending. The host echoes that id in
// any exception it raises, so reading it right after a call lets the client match a later
// exception to that call.
HRESULT SimConnect_GetLastSentPacketID(HANDLE hSimConnect, DWORD* pdwSendID) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr || pdwSendID == nullptr) return E_FAIL;
    *pdwSendID = link->LastSendId();
    return S_OK;
}

// Fields go out in the order ClientSession::AddToDefinition reads them: definition, name, units,
// type, epsilon, datum id. An unknown variable, unknown type or full table comes back later as an
// exception, not as a failure here.
HRESULT SimConnect_AddToDataDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                       const char* DatumName, const char* UnitsName, SIMCONNECT_DATATYPE DatumType,
                                       float fEpsilon, DWORD DatumID) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr || DatumName == nullptr) return E_FAIL;
    Writer w(SimProtocol::kAddToDataDefinition, link->NextSendId());
    w.U32(DefineID);
    w.Text(DatumName);
    w.Text(TextOrEmpty(UnitsName));
    w.U32(DatumType);
    w.F32(fEpsilon);
    w.U32(DatumID);
    return SendFrame(link, w);
}

HRESULT SimConnect_ClearDataDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kClearDataDefinition, link->NextSendId());
    w.U32(DefineID);
    return SendFrame(link, w);
}

HRESULT SimConnect_RequestDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                          SIMCONNECT_DATA_DEFINITION_ID DefineID, SIMCONNECT_OBJECT_ID ObjectID,
                                          SIMCONNECT_PERIOD Period, DWORD Flags, DWORD origin, DWORD interval,
                                          DWORD limit) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kRequestDataOnSimObject, link->NextSendId());
    // The eight values are sent as 32-bit words in the order ClientSession::RequestData reads
    // them. Origin is read there but unused, and a period of SIMCONNECT_PERIOD_NEVER cancels the
    // request id.
    for (DWORD v : {RequestID, DefineID, ObjectID, static_cast<DWORD>(Period), Flags, origin, interval, limit}) w.U32(v);
    return SendFrame(link, w);
}

HRESULT SimConnect_RequestDataOnSimObjectType(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                              SIMCONNECT_DATA_DEFINITION_ID DefineID, DWORD dwRadiusMeters,
                                              SIMCONNECT_SIMOBJECT_TYPE type) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kRequestDataOnSimObjectType, link->NextSendId());
    for (DWORD v : {RequestID, DefineID, dwRadiusMeters, static_cast<DWORD>(type)}) w.U32(v);
    return SendFrame(link, w);
}

HRESULT SimConnect_SetDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                      SIMCONNECT_OBJECT_ID ObjectID, DWORD Flags, DWORD ArrayCount, DWORD cbUnitSize,
                                      void* pDataSet) {
    Connection* link = Link(hSimConnect);
    // ArrayCount 0 counts as one unit, and the product is taken in 64 bits so two large DWORDs
    // cannot wrap. For example, ArrayCount 3 with 16-byte units sends 48 bytes. A size within 64
    // bytes of kMaxPayload is refused before any send id is used.
    uint64_t total = static_cast<uint64_t>(ArrayCount == 0 ? 1 : ArrayCount) * cbUnitSize;
    if (link == nullptr || pDataSet == nullptr || total > SimProtocol::kMaxPayload - 64) return E_FAIL;
    Writer w(SimProtocol::kSetDataOnSimObject, link->NextSendId());
    for (DWORD v : {DefineID, ObjectID, Flags, ArrayCount, cbUnitSize}) w.U32(v);
    // The host takes the data length from the bytes left in the frame, not from ArrayCount or
    // cbUnitSize.
    w.Bytes(pDataSet, static_cast<size_t>(total));
    return SendFrame(link, w);
}

HRESULT SimConnect_MapClientEventToSimEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID,
                                            const char* EventName) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kMapClientEventToSimEvent, link->NextSendId());
    w.U32(EventID);
    // A null event name is sent as empty text. The host upper-cases whatever name it receives
    // before storing it.
    w.Text(TextOrEmpty(EventName));
    return SendFrame(link, w);
}

HRESULT SimConnect_TransmitClientEvent(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                       SIMCONNECT_CLIENT_EVENT_ID EventID, DWORD dwData,
                                       SIMCONNECT_NOTIFICATION_GROUP_ID GroupID, DWORD Flags) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kTransmitClientEvent, link->NextSendId());
    // The host skips the object id and reads but discards the group and flags; only the event id
    // and dwData take effect.
    for (DWORD v : {ObjectID, EventID, dwData, GroupID, Flags}) w.U32(v);
    return SendFrame(link, w);
}

HRESULT SimConnect_AddClientEventToNotificationGroup(HANDLE hSimConnect, SIMCONNECT_NOTIFICATION_GROUP_ID GroupID,
                                                     SIMCONNECT_CLIENT_EVENT_ID EventID, BOOL bMaskable) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kAddClientEventToNotificationGroup, link->NextSendId());
    // Any nonzero BOOL is reduced to 1. The host reads this word and discards it, and refuses an
    // event id that was never mapped.
    for (DWORD v : {GroupID, EventID, static_cast<DWORD>(bMaskable != 0)}) w.U32(v);
    return SendFrame(link, w);
}

HRESULT SimConnect_SetNotificationGroupPriority(HANDLE hSimConnect, SIMCONNECT_NOTIFICATION_GROUP_ID GroupID,
                                                DWORD uPriority) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    // The host reads both words and does nothing with them.
    Writer w(SimProtocol::kSetNotificationGroupPriority, link->NextSendId());
    w.U32(GroupID);
    w.U32(uPriority);
    return SendFrame(link, w);
}

HRESULT SimConnect_SubscribeToSystemEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID,
                                          const char* SystemEventName) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr || SystemEventName == nullptr) return E_FAIL;
    Writer w(SimProtocol::kSubscribeToSystemEvent, link->NextSendId());
    w.U32(EventID);
    // The host accepts only a fixed set of system event names, compared without regard to case;
    // any other name gives a NAME_UNRECOGNIZED exception.
    w.Text(SystemEventName);
    return SendFrame(link, w);
}

HRESULT SimConnect_UnsubscribeFromSystemEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    // The host drops the subscription if it exists and reports nothing for an unknown id.
    Writer w(SimProtocol::kUnsubscribeFromSystemEvent, link->NextSendId());
    w.U32(EventID);
    return SendFrame(link, w);
}

HRESULT SimConnect_RequestSystemState(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID, const char* szState) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr || szState == nullptr) return E_FAIL;
    Writer w(SimProtocol::kRequestSystemState, link->NextSendId());
    w.U32(RequestID);
    // The host answers AircraftLoaded, Sim, DialogMode and FlightLoaded, matched without regard to
    // case; any other state name gives a NAME_UNRECOGNIZED exception.
    w.Text(szState);
    return SendFrame(link, w);
}

HRESULT SimConnect_WeatherRequestInterpolatedObservation(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                                         float lat, float lon, float alt) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kWeatherRequestInterpolatedObservation, link->NextSendId());
    w.U32(RequestID);
    // Position values go out as 32-bit floats, and the reply comes back as observation text tagged
    // with RequestID.
    w.F32(lat);
    w.F32(lon);
    w.F32(alt);
    return SendFrame(link, w);
}

HRESULT SimConnect_WeatherRequestCloudState(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID, float minLat,
                                            float minLon, float minAlt, float maxLat, float maxLon, float maxAlt,
                                            DWORD dwFlags) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kWeatherRequestCloudState, link->NextSendId());
    w.U32(RequestID);
    for (float v : {minLat, minLon, minAlt, maxLat, maxLon, maxAlt}) w.F32(v);
    w.U32(dwFlags);
    return SendFrame(link, w);
}

HRESULT SimConnect_WeatherSetModeGlobal(HANDLE hSimConnect) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kWeatherSetModeGlobal, link->NextSendId());
    return SendFrame(link, w);
}

HRESULT SimConnect_WeatherSetModeTheme(HANDLE hSimConnect, const char* szThemeName) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kWeatherSetModeTheme, link->NextSendId());
    // A null theme is sent as an empty name; a theme the host does not know gives a
    // NAME_UNRECOGNIZED exception.
    w.Text(TextOrEmpty(szThemeName));
    return SendFrame(link, w);
}

HRESULT SimConnect_WeatherSetObservation(HANDLE hSimConnect, DWORD Seconds, const char* szMETAR) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr || szMETAR == nullptr) return E_FAIL;
    Writer w(SimProtocol::kWeatherSetObservation, link->NextSendId());
    w.U32(Seconds);
    // Text the host cannot read gives a DATA_ERROR exception that points at this second argument.
    w.Text(szMETAR);
    return SendFrame(link, w);
}

HRESULT SimConnect_RequestGroundInfo(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID, double minLat,
                                     double minLon, double minAlt, double maxLat, double maxLon, double maxAlt,
                                     DWORD dwGridWidth, DWORD dwGridHeight, DWORD dwFlags) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kRequestGroundInfo, link->NextSendId());
    w.U32(RequestID);
    // Unlike the cloud-state box, these bounds go out as 64-bit doubles.
    for (double v : {minLat, minLon, minAlt, maxLat, maxLon, maxAlt}) w.F64(v);
    w.U32(dwGridWidth);
    w.U32(dwGridHeight);
    w.U32(dwFlags);
    return SendFrame(link, w);
}

HRESULT SimConnect_SetTrafficDensity(HANDLE hSimConnect, DWORD dwAirA, DWORD dwAirB, DWORD dwGroundC, DWORD dwGroundD,
                                     DWORD dwGroundE, DWORD dwAirportLevel, DWORD dwFlags) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kSetTrafficDensity, link->NextSendId());
    // The host reads the first five values as percentages and the sixth as the airport level, and
    // ignores the flags.
    for (DWORD v : {dwAirA, dwAirB, dwGroundC, dwGroundD, dwGroundE, dwAirportLevel, dwFlags}) w.U32(v);
    return SendFrame(link, w);
}

HRESULT SimConnect_RequestTrafficDensity(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID) {
    Connection* link = Link(hSimConnect);
    if (link == nullptr) return E_FAIL;
    Writer w(SimProtocol::kRequestTrafficDensity, link->NextSendId());
    // The reply carries RequestID followed by the host's current densities and airport level.
    w.U32(RequestID);
    return SendFrame(link, w);
}
