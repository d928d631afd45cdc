// Flat coloured shapes that the sample draws with.
import { Engine } from 'host';

/// A flat polygon of `sides` corners around the origin in the xy plane, one colour at the centre and
/// another at the rim. Triangles run clockwise as the camera sees them.
export function polygon(sides: number, radius: number, centre: Engine.Color, rim: Engine.Color): Engine.Mesh {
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

/// A new object at (x, y) that draws `mesh` with `material`, under `parent` when one is given.
export function place(
  name: string,
  mesh: Engine.Mesh,
  material: Engine.Material,
  x: number,
  y: number,
  parent?: Engine.SceneObject,
): Engine.SceneObject {
  const object = new Engine.SceneObject(name);
  if (parent) object.GetTransform().SetParent(parent.GetTransform(), false);
  object.GetTransform().LocalPosition = new Engine.Vector3(x, y, 0);
  (object.AddComponent(Engine.MeshFilter) as Engine.MeshFilter).SharedMesh = mesh;
  (object.AddComponent(Engine.MeshRenderer) as Engine.MeshRenderer).SharedMaterial = material;
  return object;
}
