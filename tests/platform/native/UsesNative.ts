// Uses the native modules as a game does; checked against host.d.ts.

const rows = native.sqlite.query('Heros.db', 'SELECT id, name FROM Heros WHERE id = ?', [1], true);
const name: native.SqlValue = rows[0]['name'];
const random = new native.Random(42);
const roll: number = random.nextInt(1, 7) + random.next();
const up = native.vector.normalize(native.vector.cross({ x: 1, y: 0 }, { x: 0, y: 0, z: 1 }));
const path = native.pathFinder.findPath({ width: 2, height: 1, blocked: [0, 0] }, { x: 0, y: 0 }, { x: 1, y: 0 });
const stream = new native.OutFileStream('out.txt', true);
stream.write(`${name} ${roll} ${up.z} ${path?.length ?? 0}`);
stream.close();
const text: string | null = native.fs.readText('res/a.txt', 'package');
const clean: string = native.filter.ready() ? native.filter.replace(text ?? '') : '';
const packed: Uint8Array = native.lzma.compress(new Uint8Array(clean.length), 6);
const code: number = native.lzma.uncompressFile('a.lzma', 'a') + packed.length;
export { code };
