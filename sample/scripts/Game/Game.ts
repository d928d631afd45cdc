// The sample game: the entry module the host starts. Game.Init runs first, then Game.Start.
import { Engine, Quorvalin } from 'host';
import ServerLink from './ServerLink';
import WorldMap from './WorldMap';
import { readTable } from './Tables';

let frames = 0;

/// A flat polygon of `sides` corners around the origin in the xy plane, one colour at the centre and
/// another at the rim. Triangles run clockwise as the camera sees them.
function polygon(sides: number, radius: number, centre: Engine.Color, rim: Engine.Color): Engine.Mesh {
  const mesh = new Engine.Mesh(`polygon ${sides}`);
  const vertices = [new Engine.Vector3(0, 0, 0)];
  const colors = [centre];
  const triangles: number[] = [];
  for (let i = 0; i < sides; i++) {
    const angle = (i / sides) * Math.PI * 2;
    vertices.push(new Engine.Vector3(Math.sin(angle) * radius, Math.cos(angle) * radius, 0));
    colors.push(rim);
    triangles.push(0, 1 + i, 1 + ((i + 1) % sides));
  }
  mesh.Vertices = vertices;
  mesh.Colors = colors;
  mesh.Triangles = triangles;
  return mesh;
}

function place(name: string, mesh: Engine.Mesh, material: Engine.Material, x: number, y: number): Engine.SceneObject {
  const object = new Engine.SceneObject(name);
  object.GetTransform().Position = new Engine.Vector3(x, y, 0);
  (object.AddComponent(Engine.MeshFilter) as Engine.MeshFilter).SharedMesh = mesh;
  (object.AddComponent(Engine.MeshRenderer) as Engine.MeshRenderer).SharedMaterial = material;
  return object;
}

export default class Game {
  static Init(): void {
    console.log('Game.Init');
  }

  static Start(): void {
    const audio = Quorvalin.Game.Shared.AudioMgr.Instance;
    audio.Init();
    audio.InitBankInfo(`${Engine.Application.DataPath}/res`);
    audio.LoadBankAsync('UI', (ok) => console.log(`sound bank UI ${ok ? 'loaded' : 'failed'}`));

    const root = new Engine.SceneObject('Game');
    root.KeepOnSceneLoad = true;

    const eye = new Engine.SceneObject('Main Camera');
    eye.Tag = 'MainCamera';
    eye.GetTransform().Position = new Engine.Vector3(0, 0, -10);
    const camera = eye.AddComponent(Engine.Camera) as Engine.Camera;
    camera.Orthographic = true;
    camera.OrthographicSize = 3;
    camera.BackgroundColor = new Engine.Color(0.08, 0.1, 0.16, 1);

    const opaque = new Engine.Material(Engine.Shader.Find('Unlit/Color'));
    const glass = new Engine.Material(Engine.Shader.Find('Unlit/Transparent'));
    glass.Color = new Engine.Color(1, 1, 1, 0.6);
    // The map objects come from the table MapObject, which packing builds from sample/tables.
    const colour = (c: unknown) => {
      const [r, g, b, a] = c as number[];
      return new Engine.Color(r, g, b, a);
    };
    const objects = readTable('MapObject.db', 'MapObject');
    const placed: Engine.SceneObject[] = [];
    for (const o of objects.values()) {
      const mesh = polygon(o.sides as number, o.radius as number, colour(o.centre), colour(o.rim));
      placed.push(place(o.name as string, mesh, o.material === 'glass' ? glass : opaque, o.x as number, o.y as number));
    }
    console.log(`map objects: ${placed.map((o) => o.Name).join(', ')}`);
    const hexagon = placed[0] ?? root;

    const map = new WorldMap(eye, camera);

    const link = new ServerLink();
    root.GetTransform().CallRepeating(() => {
      frames += 1;
      link.Update();
      map.Update(Engine.Time.GameTime);
      hexagon.GetTransform().EulerAngles = new Engine.Vector3(0, 0, frames);
      if (frames % 60 === 0) {
        console.log(`frame ${frames}, game time ${Engine.Time.GameTime.toFixed(2)} s`);
        audio.EmitAudio('Play_Click', false);
      }
    }, 0, 0);
    console.log('Game.Start');
  }
}
