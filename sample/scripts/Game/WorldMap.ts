// The world map: the terrain, scene objects, realms and roads that sample/map/make_*.py generate,
// seen by an orthographic camera tilted down and turned 45 degrees, panned, pinched and zoomed by
// finger or mouse. A watchtower stands near the first realm's seat; drag it to move it.
import { Engine, Quorvalin } from 'host';
import { readTable } from './Tables';

const SlgTerrain = Quorvalin.SlgTerrain;

/// Orthographic sizes of the three views: near (trees one by one), middle (towns and resources),
/// far (realms and mountain ranges).
export const ZOOMS = { near: 14, middle: 60, far: 420 };
const MIN_SIZE = 8;
const MAX_SIZE = 600;
const GROUND_Y = 0;
const WORLD_SIZE = 2400;

interface ObjectTables {
  templates: Quorvalin.SlgTerrain.SceneObjMgr.TemplateSingle[];
  levels: number[];
  grids: Record<string, number[]>[];
}

/// A realm of the table Realm: its name and the colour of its land.
interface Realm {
  name: string;
  colour: number[];
}

interface Realms {
  seats: [number, number][];  // grid of each realm's seat, in the table's order
  towns: [number, number][];
  borders: [number, number, number, number][];  // grid x, grid z, length along x, realm
  roads: { atlas: string; conf: string; cells: [number, number, number, number, number][] };  // grid key, sprite, x, z, heading
  tower: { picture: string; grid: [number, number] };
}

/// Where the map opens: the preferences WorldMap.Zoom ("near", "middle", "far" or an orthographic
/// size) and WorldMap.X, WorldMap.Z (the ground point at the centre); by default the middle view
/// over the first realm's seat.
function openingView(aSeat: [number, number] | null): { size: number; x: number; z: number } {
  const P = Engine.Preferences;
  const zoom = P.GetString('WorldMap.Zoom', 'middle');
  const named = (ZOOMS as Record<string, number>)[zoom];
  const size = named ?? (Number(zoom) > 0 ? Number(zoom) : ZOOMS.middle);
  const seat = aSeat ? [aSeat[0] * 2 + 1, aSeat[1] * 2 + 1] : [WORLD_SIZE / 2, WORLD_SIZE / 2];
  return { size, x: P.GetFloat('WorldMap.X', seat[0]), z: P.GetFloat('WorldMap.Z', seat[1]) };
}

/// The terrain file `aKey` as JSON; null, said, when it is missing or cut short.
function readJson<T>(aKey: string): T | null {
  const text = SlgTerrain.AssetLoaderForTerrain.Instance!.LoadFileContent(aKey);
  if (!text) return null;
  try {
    return JSON.parse(text) as T;
  } catch (e) {
    console.error(`world map: ${aKey} is not whole: ${e}`);
    return null;
  }
}

export default class WorldMap {
  readonly camera: Engine.Camera;
  private readonly eye: Engine.SceneObject;
  private readonly input: Quorvalin.SlgTerrain.InputControl;
  private readonly move = new SlgTerrain.MoveControl45();
  private readonly realms: Realms | null;
  private readonly realmTable: Realm[];
  private started = false;
  private roads: Quorvalin.RoadRender.RoadRenderMgr | null = null;

  constructor() {
    this.realms = readJson<Realms>('WorldMap/realms.json');
    this.realmTable = [...readTable('Realm.db', 'Realm').values()].map((r) => ({
      name: r.name as string,
      colour: r.colour as number[],
    }));
    this.eye = new Engine.SceneObject('Main Camera');
    this.eye.Tag = 'MainCamera';
    const camera = this.eye.AddComponent(Engine.Camera) as Engine.Camera;
    this.camera = camera;
    camera.Depth = -1;
    camera.Orthographic = true;
    camera.NearClipPlane = 1;
    camera.FarClipPlane = 4000;
    camera.BackgroundColor = new Engine.Color(0.14, 0.33, 0.52, 1);
    this.eye.AddComponent(Engine.PhysicsRaycaster);
    this.eye.GetTransform().EulerAngles = new Engine.Vector3(60, 45, 0);
    const view = openingView(this.realms?.seats[0] ?? null);
    camera.OrthographicSize = view.size;
    this.LookAt(view.x, view.z);

    const pipeline = new Engine.RenderPipelineAsset();
    pipeline.Name = 'world map';
    pipeline.AddFeature(new SlgTerrain.SlgTerrainRendererFeature());
    pipeline.AddFeature(new Quorvalin.RoadRender.RoadRenderObjFeature());
    pipeline.AddFeature(new SlgTerrain.SceneObj2DRenderFeature());
    pipeline.AddFeature(new SlgTerrain.SlgMarchLineRenderFeature());
    Engine.RenderPipelineAsset.Current = pipeline;

    SlgTerrain.TerrainMgrComponent.DefaultAssetLoader = SlgTerrain.AssetLoaderForTerrain.Instance;
    const terrainObject = new Engine.SceneObject('Terrain');
    const terrain = terrainObject.AddComponent(SlgTerrain.TerrainMgrComponent) as Quorvalin.SlgTerrain.TerrainMgrComponent;
    const setting = terrain.Setting;
    setting.SceneDataDir = 'WorldMap';
    setting.TerrainY = GROUND_Y;
    setting.MinCameraSize = MIN_SIZE;
    setting.MaxCameraSize = MAX_SIZE;
    // Territories: colour 0 is unused, realm i has colour i + 1. Marks tint their grids evenly.
    const colours = [new Engine.Vector4(0, 0, 0, 0)];
    for (const realm of this.realmTable) {
      const [r, g, b] = realm.colour;
      colours.push(new Engine.Vector4(r ?? 1, g ?? 1, b ?? 1, 1));
    }
    setting.GridMarkColorArr = colours as unknown as typeof setting.GridMarkColorArr;
    setting.GridMarkCenterAlpha0 = 0.5;
    setting.GridMarkCenterAlpha1 = 0.85;
    setting.GridMarkShowAllCameraSize = 150;
    setting.GridMarkEdgeWidth = 0;
    terrain.Setting = setting;
    terrain.ViewCamera = camera;

    // Pan with one finger or the left button, pinch or wheel to zoom, fling to glide. A gesture that
    // begins on the UI toolkit's screens, on the canvas HUD or on a map object leaves the map still.
    const onToolkit = SlgTerrain.InputControl.mTouchUi;
    SlgTerrain.InputControl.mTouchUi = () =>
      (onToolkit?.() ?? false) || (Engine.EventSystem.Current()?.IsPointerOverGameObject(-1) ?? false);
    this.input = terrainObject.AddComponent(SlgTerrain.InputControl) as Quorvalin.SlgTerrain.InputControl;
    const moves = new SlgTerrain.MoveControlSetting();
    moves.MinCameraSize = MIN_SIZE;
    moves.MaxCameraSize = MAX_SIZE;
    moves.InertiaMoveThreshold = 4;
    moves.NegAcc = 40;
    moves.Acc2 = 40;
    this.moveSetting = moves;
    this.move.Init(moves, this.input, camera, new Engine.Rect(0, 0, WORLD_SIZE, WORLD_SIZE), GROUND_Y);
    this.input.OnTouchEnded.add(() => {
      const [x, z] = this.Centre();
      console.log(`world map: centre at ${x.toFixed(0)}, ${z.toFixed(0)}`);
    });
  }

  /// The ground point at the centre of the screen.
  Centre(): [number, number] {
    const t = this.eye.GetTransform();
    const p = t.Position;
    const f = t.Forward;
    const along = (GROUND_Y - p.y) / f.y;
    return [p.x + f.x * along, p.z + f.z * along];
  }

  private readonly moveSetting: Quorvalin.SlgTerrain.MoveControlSetting;

  /// Puts the camera where it sees the ground point (aX, aZ) at the centre of the screen.
  LookAt(aX: number, aZ: number): void {
    const t = this.eye.GetTransform();
    const f = t.Forward;
    const distance = 1500;
    t.Position = new Engine.Vector3(aX - f.x * distance, GROUND_Y - f.y * distance, aZ - f.z * distance);
  }

  /// Once the terrain stands: its scene objects, the realms' borders, the roads and the tower.
  Update(): void {
    const manager = SlgTerrain.TerrainMgr.instance;
    // A wheel notch zooms by a twentieth of the view, near or far.
    this.moveSetting.ScrollSpeed = -this.camera.OrthographicSize * 0.5;
    if (this.started || !manager || !manager.Enabled) return;
    this.started = true;
    const objects = readJson<ObjectTables>('WorldMap/objects.json');
    if (objects) {
      // The tables go over as they are: objects keyed by grid.
      manager.SceneObjMgr!.InitConf(objects.templates, objects.grids, objects.levels);
      // The zoom level is chosen when the size changes: a hair's change chooses it by the new limits.
      this.camera.OrthographicSize *= 1.0001;
      console.log(`world map: ${objects.grids.length} zoom levels of scene objects`);
    }
    if (!this.realms) {
      console.log('world map: no realms');
      return;
    }
    this.markBorders(manager.GridMark!);
    this.layRoads(this.realms.roads);
    this.placeTower(manager, this.realms.tower);
    console.log(`world map: realms ${this.realmTable.map((r) => r.name).join(', ')}`);
  }

  private markBorders(aMarks: Quorvalin.SlgTerrain.GridMark): void {
    for (const [x, z, length, realm] of this.realms!.borders) {
      // Rank 1 in the low 16 bits, the colour index above them.
      aMarks.MarkGrid(x, z, length, 1, 1 + ((realm + 1) << 16));
    }
    aMarks.UploadToGPU();
  }

  private layRoads(aRoads: Realms['roads']): void {
    const roads = new Quorvalin.RoadRender.RoadRenderMgr();
    roads.Init(this.camera, true);
    roads.InitRoadConf(aRoads.conf);
    roads.RoadAtlasSetup(aRoads.atlas);
    for (const [key, sprite, x, z, heading] of aRoads.cells) {
      // Each piece is turned along the road and reaches into its neighbours.
      roads.RoadCellInfoSet(key, sprite, new Engine.Vector3(x, GROUND_Y + 0.02, z), new Engine.Vector3(0, heading, 0),
                            new Engine.Vector3(1.5, 1, 2.4));
    }
    roads.RoadInfoSetEnd();
    Quorvalin.RoadRender.RoadRenderMgr.instance = roads;
    this.roads = roads;
    console.log(`world map: ${aRoads.cells.length} road cells`);
  }

  /// The watchtower: a picture standing on the ground, facing the camera, that follows the
  /// pointer grid by grid while it is dragged. The map does not pan meanwhile.
  private placeTower(aManager: Quorvalin.SlgTerrain.TerrainMgr, aTower: Realms['tower']): void {
    const picture = SlgTerrain.AssetLoaderForTerrain.Instance!.LoadAssetAtPath(aTower.picture);
    if (!picture?.Asset) {
      console.log(`world map: no picture ${aTower.picture}`);
      return;
    }
    const tower = new Engine.SceneObject('Watchtower');
    const size = 7;
    const mesh = new Engine.Mesh('watchtower');
    mesh.Vertices = [
      new Engine.Vector3(-size / 2, 0, 0), new Engine.Vector3(size / 2, 0, 0),
      new Engine.Vector3(size / 2, size, 0), new Engine.Vector3(-size / 2, size, 0),
    ];
    mesh.Uv = [new Engine.Vector2(0, 0), new Engine.Vector2(1, 0), new Engine.Vector2(1, 1), new Engine.Vector2(0, 1)];
    mesh.Triangles = [0, 2, 1, 0, 3, 2];
    (tower.AddComponent(Engine.MeshFilter) as Engine.MeshFilter).SharedMesh = mesh;
    const material = new Engine.Material(Engine.Shader.Find('Unlit/Transparent'));
    material.MainTexture = picture.Asset as Engine.Texture;
    (tower.AddComponent(Engine.MeshRenderer) as Engine.MeshRenderer).SharedMaterial = material;
    const box = tower.AddComponent(Engine.BoxCollider) as Engine.BoxCollider;
    box.Center = new Engine.Vector3(0, size / 2, 0);
    box.Size = new Engine.Vector3(size * 0.6, size, 1);
    const t = tower.GetTransform();
    t.EulerAngles = this.eye.GetTransform().EulerAngles;
    const [gx, gz] = aTower.grid;
    t.Position = aManager.GetGridOrigin(gx, gz);
    const report = (aWhat: string) => {
      const p = t.Position;
      console.log(`watchtower ${aWhat} at grid ${Math.round(p.x / 2) + 1}, ${Math.round(p.z / 2) + 1}`);
    };
    report('stands');

    const drag = SlgTerrain.MapObjectDragCtrl.AddTo(tower)!;
    drag.mainCamera = this.camera;
    drag.isDragEnabled = true;
    drag.SetRangeSafeSize(new Engine.Vector2(4, 4));
    const marks = aManager.GridMark!;
    const white = new Engine.Texture2D(1, 1);
    white.SetPixel(0, 0, new Engine.Color(1, 1, 1, 1));
    white.Apply();
    const footprint = (p: Engine.Vector3) => {
      const grid = { x: Math.floor(p.x / 2), z: Math.floor(p.z / 2) };
      marks.ShowPreviewGrid(grid.x - 1, grid.z - 1, 3, white, 1, 'Default', 0);
    };
    drag.onPointDown.add(() => {
      this.input.isEnabled = false;
      footprint(t.Position);
    });
    drag.onPointUp.add(() => {
      this.input.isEnabled = true;
      marks.ClosePreviewGrid();
      report('placed');
    });
    drag.OnDragObject.add((p) => footprint(p));
  }
}
