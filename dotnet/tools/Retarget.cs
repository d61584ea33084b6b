// Makes the .NET Standard 2.0 assembly from one that mcs compiled against the .NET Framework
// reference assemblies: every type it uses from mscorlib, System or System.Core is taken from
// netstandard 2.0.0.0 instead, as a compiler for .NET Standard would write it. A type that .NET
// Standard 2.0 lacks (one that netstandard.dll does not forward) is an error, as is any other
// reference that would be left to the framework.
//
//   mono Retarget.exe INPUT OUTPUT NETSTANDARD_FACADE
//
// NETSTANDARD_FACADE is Mono's Facades/netstandard.dll of the 4.7.1 reference assemblies, which
// forwards each type of .NET Standard 2.0 to the framework's assembly that defines it.
using System;
using System.Collections.Generic;
using System.Linq;
using Mono.Cecil;

internal static class Retarget
{
    private static readonly string[] FrameworkAssemblies = { "mscorlib", "System", "System.Core" };

    private static string TopLevelName(TypeReference type)
    {
        while (type.DeclaringType != null)
            type = type.DeclaringType;
        return type.FullName;
    }

    private static int Main(string[] arguments)
    {
        if (arguments.Length != 3)
        {
            Console.Error.WriteLine("usage: Retarget.exe INPUT OUTPUT NETSTANDARD_FACADE");
            return 2;
        }
        var standard = new HashSet<string>();
        AssemblyDefinition facade = AssemblyDefinition.ReadAssembly(arguments[2]);
        foreach (ExportedType forwarded in facade.MainModule.ExportedTypes)
            standard.Add(forwarded.FullName);
        var netstandard = new AssemblyNameReference("netstandard", new Version(2, 0, 0, 0))
        {
            PublicKeyToken = new byte[] { 0xcc, 0x7b, 0x13, 0xff, 0xcd, 0x2d, 0xdd, 0x51 },
        };
        if (standard.Count < 2000 || facade.Name.Version != netstandard.Version)
        {
            Console.Error.WriteLine("{0}: not the facade of .NET Standard 2.0", arguments[2]);
            return 1;
        }

        var parameters = new ReaderParameters { ReadSymbols = false };
        using (AssemblyDefinition assembly = AssemblyDefinition.ReadAssembly(arguments[0],
                                                                              parameters))
        {
            ModuleDefinition module = assembly.MainModule;
            var errors = new List<string>();
            foreach (AssemblyNameReference reference in module.AssemblyReferences)
            {
                if (!FrameworkAssemblies.Contains(reference.Name))
                    errors.Add("a reference to " + reference.FullName);
            }
            foreach (TypeReference type in module.GetTypeReferences())
            {
                if (type.DeclaringType != null)
                    continue; // follows its declaring type
                var scope = type.Scope as AssemblyNameReference;
                if (scope == null || !FrameworkAssemblies.Contains(scope.Name))
                {
                    errors.Add(type.FullName + " from " + type.Scope);
                    continue;
                }
                if (!standard.Contains(TopLevelName(type)))
                    errors.Add(type.FullName + " is not in .NET Standard 2.0");
                type.Scope = netstandard;
            }
            IEnumerable<ICustomAttributeProvider> owners =
                new ICustomAttributeProvider[] { assembly, module }
                    .Concat(module.GetTypes())
                    .Concat(module.GetTypes().SelectMany(t => t.Methods))
                    .Concat(module.GetTypes().SelectMany(t => t.Properties));
            foreach (CustomAttribute attribute in owners.SelectMany(o => o.CustomAttributes))
            {
                foreach (CustomAttributeArgument argument in attribute.ConstructorArguments)
                {
                    if (argument.Type.FullName == "System.Type")
                        errors.Add(attribute.AttributeType.FullName + " names a type by its " +
                                   "assembly, which this tool does not rewrite");
                }
            }
            if (errors.Count > 0)
            {
                foreach (string error in errors.Distinct())
                    Console.Error.WriteLine("{0}: {1}", arguments[0], error);
                return 1;
            }
            module.AssemblyReferences.Clear();
            module.AssemblyReferences.Add(netstandard);
            assembly.Write(arguments[1]);
        }
        return 0;
    }
}
