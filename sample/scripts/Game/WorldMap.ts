// The world map: the terrain and scene objects that sample/map/make_terrain.py generates, seen by an
// orthographic camera tilted down and turned 45 degrees. Zoom levels: near, middle and far.
import { Engine, Quorvalin } from 'host';

const SlgTerrain = Quorvalin.SlgTerrain;

/// Orthographic sizes at which the sample looks: near (trees one by one), middle, far (the whole land).
export const ZOOMS = [14, 70, 420];

interface ObjectTables {
  templates: Quorvalin.SlgTerrain.SceneObjMgr.TemplateSingle[];
  levels: number[];
  grids: Record<string, number[]>[];
}

export default class WorldMap {
  readonly camera: Engine.Camera;
  private readonly eye: Engine.SceneObject;
  private objectsLoaded = false;
  private centre = new Engine.Vector3(1040, 0, 928);  // a forest's edge

  constructor() {
    this.eye = new Engine.SceneObject('Main Camera');
    this.eye.Tag = 'MainCamera';
    const camera = this.eye.AddComponent(Engine.Camera) as Engine.Camera;
    this.camera = camera;
    camera.Depth = -1;
    camera.Orthographic = true;
    camera.OrthographicSize = ZOOMS[0];
    camera.NearClipPlane = 1;
    camera.FarClipPlane = 3000;
    camera.BackgroundColor = new Engine.Color(0.1, 0.22, 0.36, 1);
    this.eye.GetTransform().EulerAngles = new Engine.Vector3(60, 45, 0);
    this.LookAt(this.centre);

    const pipeline = new Engine.RenderPipelineAsset();
    pipeline.Name = 'world map';
    pipeline.AddFeature(new SlgTerrain.SlgTerrainRendererFeature());
    pipeline.AddFeature(new SlgTerrain.SceneObj2DRenderFeature());
    Engine.RenderPipelineAsset.Current = pipeline;

    SlgTerrain.TerrainMgrComponent.DefaultAssetLoader = SlgTerrain.AssetLoaderForTerrain.Instance;
    const terrain = new Engine.SceneObject('Terrain').AddComponent(SlgTerrain.TerrainMgrComponent) as Quorvalin.SlgTerrain.TerrainMgrComponent;
    const setting = terrain.Setting;
    setting.SceneDataDir = 'WorldMap';
    setting.MaxCameraSize = ZOOMS[2];
    terrain.Setting = setting;
    terrain.ViewCamera = camera;
  }

  /// Puts the camera where it sees `aPoint` on the ground at the centre of the screen.
  LookAt(aPoint: Engine.Vector3): void {
    const t = this.eye.GetTransform();
    const f = t.Forward;
    const distance = 600;
    t.Position = new Engine.Vector3(aPoint.x - f.x * distance, aPoint.y - f.y * distance, aPoint.z - f.z * distance);
  }

  /// Loads the scene-object tables once the terrain stands; then zooms and glides by game time.
  Update(aTime: number): void {
    const manager = SlgTerrain.TerrainMgr.instance;
    if (!this.objectsLoaded && manager && manager.Enabled) {
      this.objectsLoaded = true;
      const text = SlgTerrain.AssetLoaderForTerrain.Instance!.LoadFileContent('WorldMap/objects.json');
      if (text) {
        const tables = JSON.parse(text) as ObjectTables;
        const grids = tables.grids.map((g) => new Map(Object.entries(g).map(([k, v]) => [Number(k), v])));
        manager.SceneObjMgr!.InitConf(tables.templates, grids, tables.levels);
        console.log(`world map: ${grids.length} zoom levels of scene objects`);
      } else {
        console.log('world map: no scene objects');
      }
    }
    // Near for the first 1.5 s, then middle, then far; the camera glides east meanwhile.
    const zoom = aTime < 1.5 ? ZOOMS[0] : aTime < 3 ? ZOOMS[1] : ZOOMS[2];
    this.camera.OrthographicSize = zoom;
    const glide = new Engine.Vector3(this.centre.x + aTime * 4, 0, this.centre.z + aTime * 2);
    this.LookAt(glide);
  }
}
