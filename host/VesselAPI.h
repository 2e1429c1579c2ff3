// The vessel interface: VESSEL gives a module access to its vessel in the
// host; VESSEL2 adds the callbacks the host makes, in the host's slot order.
#pragma once

#include "OrbiterAPI.h"

// The host's own vessel object, which a VESSEL interface refers to.
class Vessel;

// The published interface returns some handles const-qualified.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"

class VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);

    // Identity
    const OBJHANDLE GetHandle() const;
    char* GetName() const;
    // windows.h makes GetClassName a macro (GetClassNameA, or GetClassNameW
    // with UNICODE) that renames this member and its calls alike.
    char* GetClassName() const;
    int GetFlightModel() const;
    inline int Version() const { return version; }
    bool Playback() const;
    bool Recording() const;
    void RecordEvent(const char* event_type, const char* event) const;

    // Scenario
    void ParseScenarioLineEx(char* line, void* status) const;
    // A module's own clbkSaveState usually calls this first, so that the standard items are
    // written, and then adds its own.
    void SaveDefaultState(FILEHANDLE scn) const;
    void DefSetStateEx(const void* status) const;
    void DefSetState(const VESSELSTATUS* status) const;

    // General parameters
    void SetSize(double size) const;
    double GetSize() const;
    // Setters like this one are const because they change the host's vessel and not the interface
    // object, so holding a const VESSEL pointer does not keep a vessel unchanged.
    void SetEmptyMass(double m) const;
    double GetEmptyMass() const;
    double GetMass() const;
    void SetMaxWheelbrakeForce(double f) const;
    bool SetGravityGradientDamping(double damp) const;
    void SetRotDrag(const VECTOR3& rd) const;
    void SetPMI(const VECTOR3& pmi) const;
    void GetPMI(VECTOR3& pmi) const;
    void SetTrimScale(double scale) const;
    void SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const;
    void SetWingAspect(double aspect) const;
    void SetWingEffectiveness(double eff) const;
    void SetCrossSections(const VECTOR3& cs) const;
    void SetEnableFocus(bool enable) const;

    // Camera
    void SetCameraOffset(const VECTOR3& co) const;
    void SetCameraDefaultDirection(const VECTOR3& cd) const;
    void SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const;
    void SetCameraRotationRange(double left, double right, double up, double down) const;
    void SetCameraShiftRange(const VECTOR3& fwd, const VECTOR3& lean_left, const VECTOR3& lean_right) const;
    void SetCameraMovement(const VECTOR3& fwdpos, double fwdphi, double fwdtht, const VECTOR3& lpos, double lphi,
                           double ltht, const VECTOR3& rpos, double rphi, double rtht) const;

    // Docking ports
    void SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    DOCKHANDLE CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    // Docks are named in two ways: by handle here and in the queries, by index in Dock and Undock.
    // GetDockHandle turns an index, from 0 to DockCount() - 1, into a handle.
    bool DelDock(DOCKHANDLE hDock) const;
    void ClearDockDefinitions() const;
    UINT DockCount() const;
    DOCKHANDLE GetDockHandle(UINT n) const;
    OBJHANDLE GetDockStatus(DOCKHANDLE hDock) const;
    void GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    int Dock(OBJHANDLE target, UINT n, UINT tgtn, UINT mode) const;
    bool Undock(UINT n, OBJHANDLE exclude = 0) const;

    // Ground contact
    void SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const;
    void GetTouchdownPoints(VECTOR3& pt1, VECTOR3& pt2, VECTOR3& pt3) const;
    void SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const;
    void SetNosewheelSteering(bool activate) const;
    bool GetNosewheelSteering() const;
    bool GroundContact() const;
    double GetCOG_elev() const;

    // Propellant
    PROPELLANT_HANDLE CreatePropellantResource(double maxmass, double mass = -1.0, double efficiency = 1.0) const;
    // The handle is passed by non-const reference, so it must be a named variable; the result of
    // GetPropellantHandleByIndex cannot be passed directly. Other copies of the handle that a
    // module holds are not updated.
    void DelPropellantResource(PROPELLANT_HANDLE& ph) const;
    void ClearPropellantResources() const;
    void SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const;
    DWORD GetPropellantCount() const;
    PROPELLANT_HANDLE GetPropellantHandleByIndex(DWORD idx) const;
    double GetPropellantMaxMass(PROPELLANT_HANDLE ph) const;
    void SetPropellantMaxMass(PROPELLANT_HANDLE ph, double maxmass) const;
    double GetPropellantMass(PROPELLANT_HANDLE ph) const;
    void SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const;
    double GetPropellantEfficiency(PROPELLANT_HANDLE ph) const;
    double GetTotalPropellantMass() const;

    // Thrusters and groups
    THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp = 0,
                                   double isp0 = 0.0, double isp_ref = 0.0, double p_ref = 101.4e3) const;
    bool DelThruster(THRUSTER_HANDLE& th) const;
    void ClearThrusterDefinitions() const;
    DWORD GetThrusterCount() const;
    THRUSTER_HANDLE GetThrusterHandleByIndex(DWORD idx) const;
    void SetThrusterLevel(THRUSTER_HANDLE th, double level) const;
    double GetThrusterLevel(THRUSTER_HANDLE th) const;
    void IncThrusterLevel(THRUSTER_HANDLE th, double dlevel) const;
    void SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const;
    double GetThrusterMax0(THRUSTER_HANDLE th) const;
    double GetThrusterIsp0(THRUSTER_HANDLE th) const;
    void SetThrusterResource(THRUSTER_HANDLE th, PROPELLANT_HANDLE ph) const;
    PROPELLANT_HANDLE GetThrusterResource(THRUSTER_HANDLE th) const;
    void GetThrusterRef(THRUSTER_HANDLE th, VECTOR3& pos) const;
    void GetThrusterDir(THRUSTER_HANDLE th, VECTOR3& dir) const;
    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const;
    // delth decides whether the member thrusters go as well. By default they stay, with their
    // handles still valid, and only the group is dissolved.
    bool DelThrusterGroup(THGROUP_HANDLE& thg, THGROUP_TYPE thgt, bool delth = false) const;
    bool DelThrusterGroup(THGROUP_TYPE thgt, bool delth = false) const;
    THGROUP_HANDLE GetThrusterGroupHandle(THGROUP_TYPE thgt) const;
    DWORD GetGroupThrusterCount(THGROUP_TYPE thgt) const;
    THRUSTER_HANDLE GetGroupThruster(THGROUP_TYPE thgt, DWORD idx) const;
    void SetThrusterGroupLevel(THGROUP_TYPE thgt, double level) const;
    double GetThrusterGroupLevel(THGROUP_TYPE thgt) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex = 0) const;
    // Write an offset of zero as 0.0. A plain 0 also converts to a null texture handle, so it fits
    // the overload above as well.
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE tex = 0) const;
    UINT AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                    SURFHANDLE tex = 0) const;
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, PARTICLESTREAMSPEC* pss = 0) const;
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC* pss = 0) const;

    // Attitude and navigation modes
    int GetAttitudeMode() const;
    bool SetAttitudeMode(int mode) const;
    int ToggleAttitudeMode() const;
    bool ToggleNavmode(int mode);
    bool ActivateNavmode(int mode);
    bool DeactivateNavmode(int mode);
    bool GetNavmodeState(int mode);
    bool SetNavRecv(DWORD n, DWORD ch) const;
    DWORD GetNavRecv(DWORD n) const;
    float GetNavRecvFreq(DWORD n) const;
    void InitNavRadios(DWORD nnav) const;
    DWORD GetNavCount() const;

    // Aerodynamics
    AIRFOILHANDLE CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFuncEx cf, void* context,
                                 double c, double S, double A) const;
    void EditAirfoil(AIRFOILHANDLE hAirfoil, DWORD flag, const VECTOR3& ref, AirfoilCoeffFunc cf, double c, double S,
                     double A) const;
    bool DelAirfoil(AIRFOILHANDLE hAirfoil) const;
    void ClearAirfoilDefinitions() const;
    // Returns the handle that DelControlSurface needs. CreateControlSurface below returns nothing,
    // so a caller that may want to remove a single surface later has to use this one. The default
    // anim of (UINT)-1 names no animation.
    CTRLSURFHANDLE CreateControlSurface2(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref,
                                         int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    void CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref,
                              int axis = AIRCTRL_AXIS_AUTO, UINT anim = (UINT)-1) const;
    bool DelControlSurface(CTRLSURFHANDLE hCtrlSurface) const;
    void ClearControlSurfaceDefinitions() const;
    void SetControlSurfaceLevel(AIRCTRL_TYPE type, double level) const;
    double GetControlSurfaceLevel(AIRCTRL_TYPE type) const;
    DWORD GetADCtrlMode() const;
    void SetADCtrlMode(DWORD mode) const;
    // Takes the address of the drag value so that the host can read it as it changes. The variable
    // must therefore outlive the element, which rules out a local of the function that creates it.
    void CreateVariableDragElement(double* drag, double factor, const VECTOR3& ref) const;
    void ClearVariableDragElements() const;

    // Beacons
    void AddBeacon(BEACONLIGHTSPEC* bs);
    bool DelBeacon(BEACONLIGHTSPEC* bs);
    void ClearBeacons();
    const BEACONLIGHTSPEC* GetBeacon(DWORD idx) const;

    // Meshes and visuals
    UINT AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs = 0) const;
    UINT AddMesh(const char* meshname, const VECTOR3* ofs = 0) const;
    UINT InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs = 0) const;
    UINT InsertMesh(const char* meshname, UINT idx, const VECTOR3* ofs = 0) const;
    // By default the animation components that use the mesh go with it, the opposite of
    // ClearMeshes() without an argument. Pass true when another mesh is to take the same index and
    // the animations must go on.
    bool DelMesh(UINT idx, bool retain_anim = false) const;
    void ClearMeshes(bool retain_anim) const;
    void ClearMeshes() const;  // keeps the animations, as ClearMeshes(true)
    UINT GetMeshCount() const;
    const MESHHANDLE GetMeshTemplate(UINT idx) const;
    void SetMeshVisibilityMode(UINT meshidx, WORD mode) const;
    WORD GetMeshVisibilityMode(UINT meshidx) const;
    bool MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const;

    // Animations
    UINT CreateAnimation(double initial_state) const;
    // The component moves while the animation's state runs from state0 to state1: with 0.2 and
    // 0.6, a state of 0.4 is halfway. trans is kept by address, so it must live until the
    // component is removed. A parent's movement carries over to this component.
    ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT anim, double state0, double state1, MGROUP_TRANSFORM* trans,
                                                    ANIMATIONCOMPONENT_HANDLE parent = 0) const;
    bool SetAnimation(UINT anim, double state) const;
    bool DelAnimation(UINT anim) const;
    bool DelAnimationComponent(UINT anim, ANIMATIONCOMPONENT_HANDLE hAC);
    double GetAnimation(UINT anim) const;

    // Attachments
    ATTACHMENTHANDLE CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                      const char* id, bool loose = false) const;
    bool DelAttachment(ATTACHMENTHANDLE attachment) const;
    void ClearAttachments() const;
    void SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                             const VECTOR3& rot) const;
    void GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    const char* GetAttachmentId(ATTACHMENTHANDLE attachment) const;
    OBJHANDLE GetAttachmentStatus(ATTACHMENTHANDLE attachment) const;
    // toparent selects one of two separate lists: true for the points where this vessel hangs on a
    // parent, false for those that carry children. An index for GetAttachmentHandle counts within
    // one list, so it must go with the same toparent.
    DWORD AttachmentCount(bool toparent) const;
    DWORD GetAttachmentIndex(ATTACHMENTHANDLE attachment) const;
    ATTACHMENTHANDLE GetAttachmentHandle(bool toparent, DWORD i) const;
    bool AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const;
    bool DetachChild(ATTACHMENTHANDLE attachment, double vel = 0.0) const;

    // State vectors and frames
    void GetStatus(VESSELSTATUS& status) const;
    // The caller sets the version field of the structure before the call, since the host reads it
    // to know which layout to fill.
    void GetStatusEx(void* status) const;
    const OBJHANDLE GetSurfaceRef() const;
    const OBJHANDLE GetGravityRef() const;
    void GetGlobalPos(VECTOR3& pos) const;
    void GetGlobalVel(VECTOR3& vel) const;
    void GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const;
    void GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const;
    void GetRotationMatrix(MATRIX3& R) const;
    void SetRotationMatrix(const MATRIX3& R) const;
    // Turns a direction only, while Local2Global also adds the vessel's position. For an unrotated
    // vessel at (100,0,0), the input (1,0,0) gives (1,0,0) here and (101,0,0) there, so use this
    // one for directions and that one for points.
    void GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const;
    void HorizonRot(const VECTOR3& rloc, VECTOR3& rhorizon) const;
    void Local2Global(const VECTOR3& local, VECTOR3& global) const;
    void Global2Local(const VECTOR3& global, VECTOR3& local) const;
    void Local2Rel(const VECTOR3& local, VECTOR3& rel) const;
    void GetAngularVel(VECTOR3& avel) const;
    void SetAngularVel(const VECTOR3& avel) const;
    // The force counts for the current time step only, so a lasting one has to be added again in
    // each step, usually from clbkPreStep. Both vectors are in vessel coordinates, and a point r
    // away from the centre of mass also gives a torque.
    void AddForce(const VECTOR3& F, const VECTOR3& r) const;
    OBJHANDLE GetEquPos(double& longitude, double& latitude, double& radius) const;

    // Flight quantities
    double GetAltitude() const;
    double GetAirspeed() const;
    bool GetAirspeedVector(REFFRAME frame, VECTOR3& v) const;
    bool GetShipAirspeedVector(VECTOR3& v) const;
    bool GetHorizonAirspeedVector(VECTOR3& v) const;
    double GetDynPressure() const;
    double GetMachNumber() const;
    double GetAtmTemperature() const;
    double GetAtmDensity() const;
    double GetAtmPressure() const;
    double GetAOA() const;
    double GetSlipAngle() const;
    double GetLift() const;
    double GetDrag() const;
    double GetPitch() const;
    double GetBank() const;
    double GetYaw() const;

protected:
    // The type is only declared above, so code that includes just this header can pass the pointer
    // on but not look inside. The fields are part of the layout that module classes are compiled
    // against; changing them means building the modules again.
    Vessel* vessel;
    short flightmodel;
    short version;
};

#pragma GCC diagnostic pop

// VESSEL has no virtual functions, so the table pointer first appears here and a VESSEL pointer to
// the same object can hold a different address. Cast between the two with static_cast, never
// through void*. None of the callbacks is pure, so a module overrides just those it needs; a wrong
// parameter list declares a new function, which the host does not call.
class VESSEL2 : public VESSEL {
public:
    VESSEL2(OBJHANDLE hVessel, int fmodel = 1);

    // Comes first when a vessel is created; then its state is loaded or set, and clbkPostCreation
    // follows. Tanks, thrusters and docks are defined here so that the loaded state finds them.
    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    virtual void clbkSaveState(FILEHANDLE scn);
    // An override reads the scenario lines itself and hands those it does not know to
    // ParseScenarioLineEx; otherwise the standard state in them is lost.
    virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    // An override must pass status on to DefSetStateEx, or the standard state is not applied.
    virtual void clbkSetStateEx(const void* status);
    virtual void clbkPostCreation();
    virtual void clbkFocusChanged(bool getfocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual bool clbkPlaybackEvent(double simt, double event_t, const char* event_type, const char* event);
    virtual void clbkVisualCreated(VISHANDLE vis, int refcount);
    virtual void clbkVisualDestroyed(VISHANDLE vis, int refcount);
    // An override replaces the standard HUD; call VESSEL2::clbkDrawHUD from it to keep that.
    virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC);
    virtual void clbkRCSMode(int mode);
    virtual void clbkADCtrlMode(DWORD mode);
    virtual void clbkHUDMode(int mode);
    virtual void clbkMFDMode(int mfd, int mode);
    virtual void clbkNavMode(int mode, bool active);
    virtual void clbkDockEvent(int dock, OBJHANDLE mate);
    virtual void clbkAnimate(double simt);
    virtual int clbkConsumeDirectKey(char* kstate);
    // A nonzero result tells the host that the key is used up, so its own action is skipped; 0
    // leaves the key to it. The call comes for the press and for the release, so test down, or an
    // action runs twice per keystroke.
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate);
    virtual bool clbkLoadGenericCockpit();
    // The result tells the host whether the panel asked for was set up; false means the vessel has
    // none with this id.
    virtual bool clbkLoadPanel(int id);
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    virtual bool clbkLoadVC(int id);
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3& p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};
