'''A small UDisks2 for tests: the manager, and per device a block object
with the Filesystem interface and the drive it sits on.

load() adds nothing but the manager, which resolves a device node to its
block object as UDisks2 does; the test adds devices with
AddDevice(kernel name, drive name, mount point, can power off) on the main
object, and makes an operation fail with FailNext(method, error text).
'''

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.DBus.ObjectManager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK = 'org.freedesktop.UDisks2.Block'
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'
DRIVE = 'org.freedesktop.UDisks2.Drive'
MANAGER = 'org.freedesktop.UDisks2.Manager'
ERROR = 'org.freedesktop.UDisks2.Error.Failed'


def _escape(name):
    return ''.join(c if c.isalnum() else '_%02x' % ord(c) for c in name)


def _points(mount_point):
    if not mount_point:
        return dbus.Array([], signature='ay')
    return dbus.Array([dbus.ByteArray(mount_point.encode() + b'\0')], signature='ay')


# Each operation first gives up if the test asked it to fail once.
_FAIL = ('failing = objects["/org/freedesktop/UDisks2"].failing\n'
         'if "{0}" in failing:\n'
         '    raise dbus.exceptions.DBusException(failing.pop("{0}"), name="' + ERROR + '")\n')


def load(mock, parameters):
    mock.failing = {}
    mock.AddObject(MAIN_OBJ + '/Manager', MANAGER, {'Version': '2.9.4'}, [
        ('ResolveDevice', 'a{sv}a{sv}', 'ao',
         'ret = dbus.Array([], signature="o")\n'
         'for path, o in objects.items():\n'
         '    if "' + BLOCK + '" in o.props and bytes(o.props["' + BLOCK + '"]["Device"]) == str(args[0].get("path", "")).encode() + b"\\0":\n'
         '        ret.append(dbus.ObjectPath(path))'),
    ])
    mock.AddMethod(MAIN_IFACE, 'AddDevice', 'sssb', '', 'self.add_device(*args)')
    mock.AddMethod(MAIN_IFACE, 'FailNext', 'ss', '', 'self.failing[args[0]] = args[1]')
    mock.add_device = lambda *args: add_device(mock, *args)


def add_device(mock, name, drive, mount_point, can_power_off):
    drive_path = MAIN_OBJ + '/drives/' + _escape(drive)
    if drive_path not in mockobject.objects:
        mock.AddObject(drive_path, DRIVE, {'CanPowerOff': dbus.Boolean(can_power_off), 'Ejectable': True,
                                           'Removable': True}, [
            ('Eject', 'a{sv}', '', _FAIL.format('Eject')),
            ('PowerOff', 'a{sv}', '', _FAIL.format('PowerOff')),
        ])
    path = MAIN_OBJ + '/block_devices/' + _escape(name)
    mock.AddObject(path, BLOCK, {
        'Device': dbus.ByteArray(('/dev/' + name).encode() + b'\0'),
        'Drive': dbus.ObjectPath(drive_path),
        'IdLabel': '',
    }, [
        ('Format', 'sa{sv}', '', _FAIL.format('Format')),
    ])
    block = mockobject.objects[path]
    block.AddProperties(FILESYSTEM, {'MountPoints': _points(mount_point)})
    block.AddMethods(FILESYSTEM, [
        ('Mount', 'a{sv}', 's', _FAIL.format('Mount') +
         'self.UpdateProperties("' + FILESYSTEM + '", {"MountPoints": dbus.Array([dbus.ByteArray(b"/media/tester/' + name +
         '\\0")], signature="ay")})\nret = "/media/tester/' + name + '"'),
        ('Unmount', 'a{sv}', '', _FAIL.format('Unmount') +
         'self.UpdateProperties("' + FILESYSTEM + '", {"MountPoints": dbus.Array([], signature="ay")})'),
        ('SetLabel', 'sa{sv}', '', _FAIL.format('SetLabel')),
    ])
    mock.object_manager_emit_added(path)
