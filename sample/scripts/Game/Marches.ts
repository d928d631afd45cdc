// The marches that the game server orders, on the world map: each is a march line that flows by the
// server's clock, with a troop walking along it in the frames of its heading. The troop uncovers the
// fog as it goes; its arrival plays a flash and hands the march to the caller.
import { Engine, Quorvalin } from 'host';
import FogOfWar from './FogOfWar';
import { MarchOrder } from './ServerLink';

const SlgTerrain = Quorvalin.SlgTerrain;
const Sprites = Quorvalin.Framework.SpriteAsset;
const SceneEx = Quorvalin.Framework.SceneEx;

const LINE_WIDTH = 1.2; // world units
const LINE_COLOUR = new Engine.Vector3(1, 0.85, 0.3);
const SIGHT = 5; // world units of fog that a troop uncovers round itself
const TROOP_HEIGHT = 3.2; // world units a troop stands tall on the near map
const KINDS = ['soldier', 'rider'];

interface March {
  order: MarchOrder;
  end: number; // server time of the arrival
  troop: Quorvalin.Framework.SpriteAsset.SpriteAnim;
  drawn: boolean;
  uncovered: number;
}

/// The troop of a march: a looping walk in eight directions from the sheets Troop/<kind>_<d>.atlas.
function troop(id: number): Quorvalin.Framework.SpriteAsset.SpriteAnim {
  const kind = KINDS[id % KINDS.length];
  const clip = new Sprites.SpriteAnimClip('walk', 0.12, true);
  clip.AllFrames = [0, 1, 2, 3, 4, 5, 6, 7].map((d) => ({
    Mirror: false,
    AtlasFilePath: `Troop/${kind}_${d}.atlas`,
    SpriteCount: 4,
  }));
  const object = new Engine.SceneObject(`March ${id} ${kind}`);
  const anim = object.AddComponent(Sprites.SpriteAnim) as Quorvalin.Framework.SpriteAsset.SpriteAnim;
  anim.Animations = [clip];
  anim.Play('walk', null);
  anim.Visible = false; // until its march starts
  return anim;
}

/// A flash where a march arrives: a burst of sparks and a ring on the ground that grows and fades,
/// `size` times as large as on the near map; the effect removes itself when its play ends.
function arrivalFlash(at: Engine.Vector3, size: number, ring: Engine.Material, sparks: Engine.Material): void {
  const object = new Engine.SceneObject('arrival');
  object.GetTransform().Position = at;
  const mesh = new Engine.Mesh('ring');
  const vertices: Engine.Vector3[] = [];
  const triangles: number[] = [];
  const sides = 32;
  for (let i = 0; i <= sides; i++) {
    const a = (i / sides) * Math.PI * 2;
    vertices.push(new Engine.Vector3(Math.sin(a) * 1.2, 0.2, Math.cos(a) * 1.2));
    vertices.push(new Engine.Vector3(Math.sin(a) * 1.6, 0.2, Math.cos(a) * 1.6));
    if (i < sides) triangles.push(2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2);
  }
  mesh.Vertices = vertices;
  mesh.Colors = vertices.map(() => new Engine.Color(1, 1, 1, 1));
  mesh.Triangles = triangles;
  (object.AddComponent(Engine.MeshFilter) as Engine.MeshFilter).SharedMesh = mesh;
  const renderer = object.AddComponent(Engine.MeshRenderer) as Engine.MeshRenderer;
  renderer.SharedMaterial = ring;

  const burst = new Engine.SceneObject('sparks');
  burst.GetTransform().SetParent(object.GetTransform(), false);
  burst.GetTransform().LocalEulerAngles = new Engine.Vector3(-90, 0, 0); // the cone opens upwards
  const system = burst.AddComponent(Engine.ParticleSystem) as Engine.ParticleSystem;
  const main = system.Main;
  main.Duration = 0.3;
  main.Loop = false;
  main.StartLifetime = 0.7;
  main.StartSpeed = 9 * size;
  main.StartSize = 1.1 * size;
  main.StartColor = new Engine.Color(1, 0.9, 0.45, 1);
  main.GravityModifier = 1.2;
  main.SimulationSpace = Engine.ParticleSimulationSpace.World;
  system.Main = main;
  const emission = system.Emission;
  emission.RateOverTime = 0;
  emission.Bursts = [{ Time: 0, Count: 48 }];
  system.Emission = emission;
  const shape = system.Shape;
  shape.Angle = 40;
  shape.Radius = 0.6 * size;
  system.Shape = shape;
  const life = system.OverLifetime;
  life.ColorEnabled = true;
  life.ColorTo = new Engine.Color(1, 0.4, 0.1, 0);
  life.SizeEnabled = true;
  life.SizeTo = 0.2;
  system.OverLifetime = life;
  const sparkRenderer = burst.AddComponent(Engine.ParticleSystemRenderer) as Engine.ParticleSystemRenderer;
  sparkRenderer.SharedMaterial = sparks;

  const effect = object.AddComponent(SceneEx.EffectExtended) as Quorvalin.Framework.SceneEx.EffectExtended;
  effect.ListRenderer = [renderer];
  effect.ListPS = [system];
  effect.TimeLength = 1.2;
  let t = 0;
  const grow = object.GetTransform().CallRepeating(() => {
    t += Engine.Time.DeltaTime;
    effect.SetScale(size * (1 + t * 2));
    effect.Transparency = 1 - t / effect.TimeLength;
  }, 0, 0);
  effect.Play(() => object.GetTransform().StopRoutine(grow), true);
}

export default class Marches {
  private readonly marches = new Map<number, March>();
  private readonly ring: Engine.Material;
  private readonly sparks: Engine.Material;
  private lines: Quorvalin.SlgTerrain.MarchLineMgr | null = null;

  /// `arrived` runs once for each march whose troop reaches its end, with the end's map point.
  constructor(
    private readonly camera: Engine.Camera,
    private readonly fog: FogOfWar,
    private readonly arrived: (order: MarchOrder) => void,
  ) {
    this.ring = new Engine.Material(Engine.Shader.Find('Effects/Transparent'));
    this.ring.Color = new Engine.Color(1, 0.85, 0.3, 1);
    this.sparks = new Engine.Material(Engine.Shader.Find('Effects/Transparent'));
  }

  /// A march the server ordered. An id seen before replaces that march.
  Order(order: MarchOrder): void {
    const earlier = this.marches.get(order.id);
    if (earlier) {
      if (earlier.drawn) this.lines?.DelMarchLine(0, order.id);
      earlier.troop.Owner()?.Destroy();
    }
    const length = Math.hypot(order.to.x - order.from.x, order.to.y - order.from.y);
    const end = order.start + length / order.speed;
    this.marches.set(order.id, { order, end, troop: troop(order.id), drawn: false, uncovered: 0 });
    console.log(`march ${order.id} ordered: (${order.from.x.toFixed(1)}, ${order.from.y.toFixed(1)}) to ` +
                `(${order.to.x.toFixed(1)}, ${order.to.y.toFixed(1)}), ${(end - order.start).toFixed(2)} s`);
  }

  /// Called every frame: draws new lines once the map stands, walks the troops by the server's
  /// clock, uncovers the fog round them and ends the marches that have arrived.
  Update(): void {
    const lines = this.lineManager();
    const now = SlgTerrain.ServerTimeGetter.instance!.GetServerTimeStamp();
    // A troop keeps its size on screen as the camera zooms out, but is never smaller than on the near map.
    const tall = Math.max(TROOP_HEIGHT, this.camera.OrthographicSize * 0.12);
    const eye = this.camera.GetTransform()!;
    for (const [id, march] of this.marches) {
      const { order } = march;
      if (lines && !march.drawn) {
        march.drawn = lines.AddMarchLine(0, id, order.from, order.to, LINE_COLOUR, 0, order.start, march.end, 0);
        // The line pass draws the terrain's lines only while the terrain draws instanced.
        const instanced = SlgTerrain.TerrainSetting.DrawMethod === SlgTerrain.EDrawMethod.Instance;
        if (march.drawn) console.log(instanced ? `march ${id} drawn` : `march ${id} not drawn: no instanced drawing`);
      }
      const progress = Math.min(1, Math.max(0, (now - order.start) / Math.max(march.end - order.start, 1e-6)));
      const x = order.from.x + (order.to.x - order.from.x) * progress;
      const z = order.from.y + (order.to.y - order.from.y) * progress;
      this.place(march, x, z, tall, eye, now >= order.start);
      if (now >= order.start) march.uncovered += this.fog.Uncover(x, z, SIGHT);
      if (progress < 1) continue;
      this.marches.delete(id);
      lines?.DelMarchLine(0, id);
      march.troop.Owner()?.Destroy();
      arrivalFlash(new Engine.Vector3(order.to.x, 0, order.to.y), tall / TROOP_HEIGHT, this.ring, this.sparks);
      console.log(`march ${id} arrived at (${order.to.x.toFixed(1)}, ${order.to.y.toFixed(1)}); ` +
                  `it uncovered ${march.uncovered} fog cells`);
      this.arrived(order);
    }
  }

  /// The terrain's march lines, once the terrain stands; their pass joins the pipeline then.
  private lineManager(): Quorvalin.SlgTerrain.MarchLineMgr | null {
    if (this.lines) return this.lines;
    const manager = SlgTerrain.TerrainMgr.instance;
    if (!manager?.Enabled || !manager.MarchLineMgr) return null;
    this.lines = manager.MarchLineMgr;
    const setting = manager.Setting.MarchLineSetting;
    setting.LineWidth = LINE_WIDTH;
    setting.ShowHeight = 0.3;
    this.lines.UpdateSetting(setting);
    Engine.RenderPipelineAsset.Current?.AddFeature(new SlgTerrain.SlgMarchLineRenderFeature());
    return this.lines;
  }

  /// Stands the march's troop on the map point (x, z), facing the camera `eye`, `tall` world units
  /// high, with the frames of its heading as the screen shows it.
  private place(march: March, x: number, z: number, tall: number, eye: Engine.Transform, shown: boolean): void {
    const anim = march.troop;
    if (anim.Visible !== shown) anim.Visible = shown;
    if (!shown) return;
    const t = anim.GetTransform()!;
    const up = eye.Up;
    t.Position = new Engine.Vector3(x + up.x * tall * 0.5, up.y * tall * 0.5, z + up.z * tall * 0.5);
    t.Rotation = eye.Rotation;
    const size = tall / 0.32; // the sheets are 32 pixels, 100 to the unit
    t.LocalScale = new Engine.Vector3(size, size, 1);
    const { from, to } = march.order;
    const a = this.camera.WorldToScreenPoint(new Engine.Vector3(from.x, 0, from.y));
    const b = this.camera.WorldToScreenPoint(new Engine.Vector3(to.x, 0, to.y));
    anim.Direction = new Engine.Vector2(b.x - a.x, b.y - a.y);
  }
}
